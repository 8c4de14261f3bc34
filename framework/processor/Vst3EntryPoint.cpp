// The VST3 module's factory, around JUCE's own (renamed at compile time for this file's target
// only, see the top-level CMakeLists.txt).
//
// Ardour (and Mixbus, built from it) loads a preset from its GUI thread with its processing lock
// held, and its restartComponent takes that same lock. JUCE's controller calls restartComponent
// from inside setComponentState, and from inside any host call made on JUCE's message thread, so
// such a host waits for itself for ever. Here the controller JUCE makes is handed a component
// handler of ours. For those hosts it passes everything on at once except restartComponent: those
// requests are gathered and delivered from JUCE's message loop once the host's call has returned
// (on the host's GUI thread while its run loop drives JUCE's messages, with the editor open, else
// on JUCE's own message thread, where JUCE already sends such requests from); the host reads the
// values back after a load anyway. Other hosts get every request when JUCE makes it, as before:
// some (JUCE's own hosting among them) refresh their copy of the values in that call, and would
// send stale values to the processor if it came later.

#if defined(__GNUC__)
    #pragma GCC diagnostic push
    #pragma GCC diagnostic ignored "-Wall"
    #pragma GCC diagnostic ignored "-Wextra"
    #pragma GCC diagnostic ignored "-Wpedantic"
    #pragma GCC diagnostic ignored "-Wshadow"
    #pragma GCC diagnostic ignored "-Wconversion"
    #pragma GCC diagnostic ignored "-Wsign-conversion"
    #pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
    #pragma GCC diagnostic ignored "-Wold-style-cast"
    #pragma GCC diagnostic ignored "-Wzero-as-null-pointer-constant"
#endif

// Read with the renaming macro in force, the SDK declares JUCE's factory under its new name.
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>

#if defined(__GNUC__)
    #pragma GCC diagnostic pop
#endif

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#undef GetPluginFactory

using namespace Steinberg;

namespace
{
    bool is (const TUID a, const TUID b) { return FUnknownPrivate::iidEqual (a, b); }

    /** The reference counting every class here shares: deleted at the last release. */
    template <typename Interface>
    class RefCounted : public Interface
    {
    public:
        virtual ~RefCounted() = default;

        uint32 PLUGIN_API addRef() override { return ++refCount; }

        uint32 PLUGIN_API release() override
        {
            const auto remaining = --refCount;

            if (remaining == 0)
                delete this;

            return remaining;
        }

    private:
        std::atomic<uint32> refCount { 1 };
    };

    /** The component handler JUCE's controller talks to: edits go to the host's handler at once;
        restart requests too, or, when told to defer them, later, from JUCE's message loop, never
        inside the host call that caused them. Other interfaces of the host's handler (setDirty and
        the like) are the host's own. */
    class DeferringComponentHandler final : public RefCounted<Vst::IComponentHandler>
    {
    public:
        DeferringComponentHandler (Vst::IComponentHandler* hostHandler, bool deferRestarts)
            : host (hostHandler), deferring (deferRestarts)
        {
            host->addRef();
        }

        ~DeferringComponentHandler() override { detach(); }

        /** Forgets the host's handler: nothing more reaches it, pending restarts included. */
        void detach()
        {
            Vst::IComponentHandler* old = nullptr;

            {
                const std::lock_guard<std::mutex> hold (mutex);
                old = std::exchange (host, nullptr);
            }

            pendingFlags.store (0);

            if (old != nullptr)
                old->release();
        }

        tresult PLUGIN_API queryInterface (const TUID queried, void** obj) override
        {
            if (is (queried, FUnknown_iid) || is (queried, Vst::IComponentHandler_iid))
            {
                addRef();
                *obj = static_cast<Vst::IComponentHandler*> (this);
                return kResultOk;
            }

            if (auto held = take())
                return held.get()->queryInterface (queried, obj);

            *obj = nullptr;
            return kNoInterface;
        }

        tresult PLUGIN_API beginEdit (Vst::ParamID id) override
        {
            auto held = take();
            return held ? held.get()->beginEdit (id) : kResultFalse;
        }

        tresult PLUGIN_API performEdit (Vst::ParamID id, Vst::ParamValue value) override
        {
            auto held = take();
            return held ? held.get()->performEdit (id, value) : kResultFalse;
        }

        tresult PLUGIN_API endEdit (Vst::ParamID id) override
        {
            auto held = take();
            return held ? held.get()->endEdit (id) : kResultFalse;
        }

        tresult PLUGIN_API restartComponent (int32 flags) override
        {
            if (! deferring)
            {
                auto held = take();
                return held ? held.get()->restartComponent (flags) : kResultFalse;
            }

            if (flags == 0)
                return kResultOk;

            pendingFlags.fetch_or (flags);

            // One delivery on its way at a time; it keeps this object alive until it has run, so
            // the host letting go of the controller meanwhile is safe.
            if (! posted.exchange (true))
            {
                addRef();
                std::shared_ptr<DeferringComponentHandler> self (this, [] (DeferringComponentHandler* h) { h->release(); });

                if (! juce::MessageManager::callAsync ([self] { self->deliver(); }))
                    posted.store (false);
            }

            return kResultOk;
        }

    private:
        /** The host's handler, held for the length of one call. */
        class Held
        {
        public:
            explicit Held (Vst::IComponentHandler* h) : handler (h) {}
            Held (Held&& other) noexcept : handler (std::exchange (other.handler, nullptr)) {}
            Held& operator= (Held&&) = delete;
            ~Held()
            {
                if (handler != nullptr)
                    handler->release();
            }

            explicit operator bool() const { return handler != nullptr; }
            Vst::IComponentHandler* get() const { return handler; }

        private:
            Vst::IComponentHandler* handler;
        };

        Held take()
        {
            const std::lock_guard<std::mutex> hold (mutex);

            if (host != nullptr)
                host->addRef();

            return Held (host);
        }

        void deliver()
        {
            posted.store (false);

            if (const auto flags = pendingFlags.exchange (0); flags != 0)
                if (auto held = take())
                    held.get()->restartComponent (flags);
        }

        std::mutex mutex; // guards host only, never held during a call into the host
        Vst::IComponentHandler* host;
        const bool deferring;
        std::atomic<int32> pendingFlags { 0 };
        std::atomic<bool> posted { false };
    };

    /** The editor's view as the host sees it. JUCE's view builds the whole editor when it is
        made, on the host's thread under the message manager's lock, yet hosts make views only to
        ask whether there is an editor (Ardour does, again and again): so JUCE's is made at the
        first question that needs it, and a view asked nothing else builds nothing. JUCE's view
        talks to the host's frame through ours, which names this view to the host. */
    class LazyView final : public RefCounted<IPlugView>
    {
    public:
        LazyView (Vst::IEditController* controllerToUse, std::shared_ptr<std::atomic<int>> liveViewsToUse)
            : controller (controllerToUse), liveViews (std::move (liveViewsToUse))
        {
            controller->addRef();
        }

        ~LazyView() override
        {
            if (juceView != nullptr)
            {
                juceView->release();
                --*liveViews;
            }

            if (hostFrame != nullptr)
                hostFrame->release();

            controller->release();
        }

        tresult PLUGIN_API queryInterface (const TUID queried, void** obj) override
        {
            if (is (queried, FUnknown_iid) || is (queried, IPlugView_iid))
            {
                addRef();
                *obj = static_cast<IPlugView*> (this);
                return kResultOk;
            }

            if (auto* view = made())
                return view->queryInterface (queried, obj);

            *obj = nullptr;
            return kNoInterface;
        }

        tresult PLUGIN_API isPlatformTypeSupported (FIDString type) override
        {
            if (juceView != nullptr)
                return juceView->isPlatformTypeSupported (type);

            return type != nullptr && std::strcmp (type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
        }

        // clang-format off
        tresult PLUGIN_API attached (void* parent, FIDString type) override        { auto* v = made(); return v != nullptr ? v->attached (parent, type) : kResultFalse; }
        tresult PLUGIN_API removed() override                                     { return juceView != nullptr ? juceView->removed() : kResultOk; }
        tresult PLUGIN_API onWheel (float distance) override                      { auto* v = made(); return v != nullptr ? v->onWheel (distance) : kResultFalse; }
        tresult PLUGIN_API onKeyDown (char16 key, int16 code, int16 mods) override { auto* v = made(); return v != nullptr ? v->onKeyDown (key, code, mods) : kResultFalse; }
        tresult PLUGIN_API onKeyUp (char16 key, int16 code, int16 mods) override   { auto* v = made(); return v != nullptr ? v->onKeyUp (key, code, mods) : kResultFalse; }
        tresult PLUGIN_API getSize (ViewRect* size) override                      { auto* v = made(); return v != nullptr ? v->getSize (size) : kResultFalse; }
        tresult PLUGIN_API onSize (ViewRect* newSize) override                    { auto* v = made(); return v != nullptr ? v->onSize (newSize) : kResultFalse; }
        tresult PLUGIN_API onFocus (TBool state) override                         { auto* v = made(); return v != nullptr ? v->onFocus (state) : kResultFalse; }
        tresult PLUGIN_API canResize() override                                   { auto* v = made(); return v != nullptr ? v->canResize() : kResultFalse; }
        tresult PLUGIN_API checkSizeConstraint (ViewRect* rect) override          { auto* v = made(); return v != nullptr ? v->checkSizeConstraint (rect) : kResultFalse; }
        // clang-format on

        tresult PLUGIN_API setFrame (IPlugFrame* frame) override
        {
            if (frame != nullptr)
                frame->addRef();

            if (hostFrame != nullptr)
                hostFrame->release();

            hostFrame = frame;
            return juceView != nullptr ? juceView->setFrame (frame != nullptr ? &frameForJuce : nullptr) : kResultTrue;
        }

    private:
        /** The frame JUCE's view sees: the host's, with this view named in its requests. */
        class Frame final : public IPlugFrame
        {
        public:
            explicit Frame (LazyView& v) : owner (v) {}

            tresult PLUGIN_API queryInterface (const TUID queried, void** obj) override
            {
                if (is (queried, FUnknown_iid) || is (queried, IPlugFrame_iid))
                {
                    *obj = static_cast<IPlugFrame*> (this);
                    return kResultOk;
                }

                if (owner.hostFrame != nullptr)
                    return owner.hostFrame->queryInterface (queried, obj);

                *obj = nullptr;
                return kNoInterface;
            }

            // Lives as long as its view, which holds JUCE's.
            uint32 PLUGIN_API addRef() override { return owner.addRef(); }
            uint32 PLUGIN_API release() override { return owner.release(); }

            tresult PLUGIN_API resizeView (IPlugView*, ViewRect* newSize) override
            {
                return owner.hostFrame != nullptr ? owner.hostFrame->resizeView (&owner, newSize) : kResultFalse;
            }

        private:
            LazyView& owner;
        };

        /** JUCE's view, made now if it is not yet; null when JUCE makes none. */
        IPlugView* made()
        {
            if (juceView == nullptr && ! madeOnce)
            {
                madeOnce = true;
                juceView = controller->createView (Vst::ViewType::kEditor);

                if (juceView != nullptr)
                {
                    ++*liveViews;

                    if (hostFrame != nullptr)
                        juceView->setFrame (&frameForJuce);
                }
            }

            return juceView;
        }

        Vst::IEditController* controller;
        std::shared_ptr<std::atomic<int>> liveViews;
        IPlugView* juceView = nullptr;
        IPlugFrame* hostFrame = nullptr;
        Frame frameForJuce { *this };
        bool madeOnce = false;
    };

    /** JUCE's edit controller as the host sees it: every call goes straight to JUCE's, but the
        component handler the host gives is wrapped first. Interfaces other than IEditController
        are JUCE's controller's own. */
    class Controller final : public RefCounted<Vst::IEditController>
    {
    public:
        explicit Controller (Vst::IEditController* juceController) : juce (juceController) {}

        ~Controller() override
        {
            dropHandler();
            juce->release();
        }

        tresult PLUGIN_API queryInterface (const TUID queried, void** obj) override
        {
            if (is (queried, FUnknown_iid) || is (queried, IPluginBase_iid) || is (queried, Vst::IEditController_iid))
            {
                addRef();
                *obj = static_cast<Vst::IEditController*> (this);
                return kResultOk;
            }

            return juce->queryInterface (queried, obj);
        }

        tresult PLUGIN_API initialize (FUnknown* context) override
        {
            deferRestarts = juce::PluginHostType().isArdour() || isArdourFamily (context);
            return juce->initialize (context);
        }

        tresult PLUGIN_API terminate() override
        {
            dropHandler();
            return juce->terminate();
        }

        tresult PLUGIN_API setComponentHandler (Vst::IComponentHandler* hostHandler) override
        {
            auto* wrapped = hostHandler != nullptr ? new DeferringComponentHandler (hostHandler, deferRestarts) : nullptr;
            const auto result = juce->setComponentHandler (wrapped); // JUCE takes its own reference

            dropHandler();
            handler = wrapped;
            return result;
        }

        // clang-format off
        tresult PLUGIN_API setComponentState (IBStream* state) override                         { return juce->setComponentState (state); }
        tresult PLUGIN_API setState (IBStream* state) override                                  { return juce->setState (state); }
        tresult PLUGIN_API getState (IBStream* state) override                                  { return juce->getState (state); }
        int32 PLUGIN_API getParameterCount() override                                           { return juce->getParameterCount(); }
        tresult PLUGIN_API getParameterInfo (int32 index, Vst::ParameterInfo& info) override    { return juce->getParameterInfo (index, info); }
        tresult PLUGIN_API getParamStringByValue (Vst::ParamID id, Vst::ParamValue v, Vst::String128 s) override { return juce->getParamStringByValue (id, v, s); }
        tresult PLUGIN_API getParamValueByString (Vst::ParamID id, Vst::TChar* s, Vst::ParamValue& v) override  { return juce->getParamValueByString (id, s, v); }
        Vst::ParamValue PLUGIN_API normalizedParamToPlain (Vst::ParamID id, Vst::ParamValue v) override         { return juce->normalizedParamToPlain (id, v); }
        Vst::ParamValue PLUGIN_API plainParamToNormalized (Vst::ParamID id, Vst::ParamValue v) override         { return juce->plainParamToNormalized (id, v); }
        Vst::ParamValue PLUGIN_API getParamNormalized (Vst::ParamID id) override                { return juce->getParamNormalized (id); }
        tresult PLUGIN_API setParamNormalized (Vst::ParamID id, Vst::ParamValue v) override     { return juce->setParamNormalized (id, v); }
        // clang-format on

        IPlugView* PLUGIN_API createView (FIDString name) override
        {
            // One editor at a time, as JUCE's controller allows.
            if (name == nullptr || std::strcmp (name, Vst::ViewType::kEditor) != 0 || liveViews->load() > 0)
                return juce->createView (name);

            return new LazyView (juce, liveViews);
        }

    private:
        /** Whether the host, by the name it gives, is Ardour or one built from it. */
        static bool isArdourFamily (FUnknown* context)
        {
            Vst::IHostApplication* app = nullptr;

            if (context == nullptr || context->queryInterface (Vst::IHostApplication_iid, (void**) &app) != kResultOk || app == nullptr)
                return false;

            Vst::String128 name {};
            const bool named = app->getName (name) == kResultOk;
            app->release();
            name[127] = 0;

            const juce::String text (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name)));
            return named && (text.containsIgnoreCase ("Ardour") || text.containsIgnoreCase ("Mixbus"));
        }

        void dropHandler()
        {
            if (auto* old = std::exchange (handler, nullptr))
            {
                old->detach(); // JUCE may still hold it: it reaches the host no more
                old->release();
            }
        }

        Vst::IEditController* juce;
        DeferringComponentHandler* handler = nullptr;
        bool deferRestarts = false;
        // JUCE's views made for this controller's lazy ones; shared, as a view may outlive us.
        std::shared_ptr<std::atomic<int>> liveViews = std::make_shared<std::atomic<int>> (0);

    };

    /** JUCE's factory, making the edit controller ours. */
    class Factory final : public RefCounted<IPluginFactory3>
    {
    public:
        explicit Factory (IPluginFactory* juceFactory) : juce (juceFactory)
        {
            juce->queryInterface (IPluginFactory2_iid, (void**) &juce2);
            juce->queryInterface (IPluginFactory3_iid, (void**) &juce3);
        }

        ~Factory() override;

        void releaseJuce()
        {
            for (auto* f : { (FUnknown*) juce3, (FUnknown*) juce2, (FUnknown*) juce })
                if (f != nullptr)
                    f->release();
        }

        tresult PLUGIN_API queryInterface (const TUID queried, void** obj) override
        {
            if (is (queried, FUnknown_iid) || is (queried, IPluginFactory_iid) || (juce2 != nullptr && is (queried, IPluginFactory2_iid))
                || (juce3 != nullptr && is (queried, IPluginFactory3_iid)))
            {
                addRef();
                *obj = static_cast<IPluginFactory3*> (this);
                return kResultOk;
            }

            *obj = nullptr;
            return kNoInterface;
        }

        tresult PLUGIN_API getFactoryInfo (PFactoryInfo* info) override { return juce->getFactoryInfo (info); }
        int32 PLUGIN_API countClasses() override { return juce->countClasses(); }
        tresult PLUGIN_API getClassInfo (int32 index, PClassInfo* info) override { return juce->getClassInfo (index, info); }

        tresult PLUGIN_API getClassInfo2 (int32 index, PClassInfo2* info) override
        {
            return juce2 != nullptr ? juce2->getClassInfo2 (index, info) : kNotImplemented;
        }

        tresult PLUGIN_API getClassInfoUnicode (int32 index, PClassInfoW* info) override
        {
            return juce3 != nullptr ? juce3->getClassInfoUnicode (index, info) : kNotImplemented;
        }

        tresult PLUGIN_API setHostContext (FUnknown* context) override
        {
            return juce3 != nullptr ? juce3->setHostContext (context) : kNotImplemented;
        }

        tresult PLUGIN_API createInstance (FIDString cid, FIDString wanted, void** obj) override
        {
            const auto result = juce->createInstance (cid, wanted, obj);

            if (result != kResultOk || *obj == nullptr || ! is (wanted, Vst::IEditController_iid))
                return result;

            // JUCE's reference moves into ours; the host gets ours.
            *obj = static_cast<Vst::IEditController*> (new Controller (static_cast<Vst::IEditController*> (*obj)));
            return kResultOk;
        }

    private:
        IPluginFactory* juce;
        IPluginFactory2* juce2 = nullptr;
        IPluginFactory3* juce3 = nullptr;
    };

    std::mutex factoryMutex;
    Factory* factory = nullptr; // the module's one factory while hosts hold it, as JUCE keeps its own

    Factory::~Factory()
    {
        {
            const std::lock_guard<std::mutex> hold (factoryMutex);

            if (factory == this)
                factory = nullptr;
        }

        releaseJuce();
    }
}

extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory();

extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    const std::lock_guard<std::mutex> hold (factoryMutex);

    if (factory == nullptr)
        factory = new Factory (juce_GetPluginFactory());
    else
        factory->addRef();

    return factory;
}
