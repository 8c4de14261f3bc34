// The LV2 library's entry points, around JUCE's own (renamed at compile time for this file's target
// only, see the top-level CMakeLists.txt).
//
// A host that sees two copies of the bundle (a package and a per-user install, two folders in
// ~/.lv2) merges their descriptions, since both name the same plugin and UI, and may take the
// instance from one copy's library and the editor from the other's. The editor then gets, through
// the instance-access feature, a pointer to an object that the other library made, with its own
// JUCE and its own classes of the same names: used as one of this library's objects, it corrupts
// both copies' memory. So this library remembers the instances it made, and its UI refuses an
// instance it did not make: the host gets no editor from it (it falls back to its generic
// controls, or asks the other UI), and the two copies never share an object. A host may still
// call the UI it failed to make (JUCE's LV2 hosting sizes, idles and feeds it through the null
// handle): those calls do nothing.

// Read with the renaming macros in force, the LV2 headers declare JUCE's entry points under their
// new names, juce_lv2_descriptor and juce_lv2ui_descriptor.
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#undef lv2_descriptor
#undef lv2ui_descriptor

namespace
{
    /** The instances this library made and has not cleaned up yet. Hosts make and clean up
        instances on their own threads, never the audio thread, so a lock is fine here. */
    class LiveInstances
    {
    public:
        void add (const void* instance)
        {
            const std::lock_guard<std::mutex> hold (mutex);
            instances.push_back (instance);
        }

        void remove (const void* instance)
        {
            const std::lock_guard<std::mutex> hold (mutex);
            instances.erase (std::remove (instances.begin(), instances.end(), instance), instances.end());
        }

        bool contains (const void* instance)
        {
            const std::lock_guard<std::mutex> hold (mutex);
            return std::find (instances.begin(), instances.end(), instance) != instances.end();
        }

    private:
        std::mutex mutex;
        std::vector<const void*> instances;
    };

    LiveInstances& liveInstances()
    {
        static LiveInstances instances;
        return instances;
    }

    const void* findFeature (const LV2_Feature* const* features, const char* uri)
    {
        if (features != nullptr)
            for (auto* const* f = features; *f != nullptr; ++f)
                if ((*f)->URI != nullptr && std::strcmp ((*f)->URI, uri) == 0)
                    return (*f)->data;

        return nullptr;
    }
}

extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor (uint32_t index)
{
    static const LV2_Descriptor* const juce = juce_lv2_descriptor (0);

    if (index != 0 || juce == nullptr)
        return nullptr;

    static const LV2_Descriptor descriptor {
        juce->URI,
        [] (const LV2_Descriptor*, double rate, const char* bundle, const LV2_Feature* const* features) -> LV2_Handle
        {
            auto* instance = juce->instantiate (juce, rate, bundle, features);

            if (instance != nullptr)
                liveInstances().add (instance);

            return instance;
        },
        juce->connect_port,
        juce->activate,
        juce->run,
        juce->deactivate,
        [] (LV2_Handle instance)
        {
            liveInstances().remove (instance);
            juce->cleanup (instance);
        },
        juce->extension_data
    };

    return &descriptor;
}

extern "C" LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor (uint32_t index)
{
    static const LV2UI_Descriptor* const juce = juce_lv2ui_descriptor (0);

    if (index != 0 || juce == nullptr)
        return nullptr;

    static const LV2UI_Descriptor descriptor {
        juce->URI,
        [] (const LV2UI_Descriptor*, const char* pluginUri, const char* bundle, LV2UI_Write_Function write,
            LV2UI_Controller controller, LV2UI_Widget* widget, const LV2_Feature* const* features) -> LV2UI_Handle
        {
            // Not one of ours (another copy's, or none at all): no editor, nothing touched.
            if (! liveInstances().contains (findFeature (features, LV2_INSTANCE_ACCESS_URI)))
                return nullptr;

            return juce->instantiate (juce, pluginUri, bundle, write, controller, widget, features);
        },
        [] (LV2UI_Handle ui)
        {
            if (ui != nullptr)
                juce->cleanup (ui);
        },
        [] (LV2UI_Handle ui, uint32_t port, uint32_t size, uint32_t format, const void* buffer)
        {
            if (ui != nullptr)
                juce->port_event (ui, port, size, format, buffer);
        },
        [] (const char* uri) -> const void*
        {
            // JUCE's interfaces, each behind one that ignores the null handle of a refused UI.
            static const auto* const resize = static_cast<const LV2UI_Resize*> (juce->extension_data (LV2_UI__resize));
            static const auto* const idle = static_cast<const LV2UI_Idle_Interface*> (juce->extension_data (LV2_UI__idleInterface));
            static const auto* const options = static_cast<const LV2_Options_Interface*> (juce->extension_data (LV2_OPTIONS__interface));

            static const LV2UI_Resize safeResize { nullptr, [] (LV2UI_Feature_Handle ui, int width, int height)
                                                   { return ui != nullptr ? resize->ui_resize (ui, width, height) : 1; } };
            static const LV2UI_Idle_Interface safeIdle { [] (LV2UI_Handle ui) { return ui != nullptr ? idle->idle (ui) : 0; } };
            static const LV2_Options_Interface safeOptions {
                [] (LV2_Handle ui, LV2_Options_Option* o) -> uint32_t
                { return ui != nullptr ? options->get (ui, o) : (uint32_t) LV2_OPTIONS_ERR_UNKNOWN; },
                [] (LV2_Handle ui, const LV2_Options_Option* o) -> uint32_t
                { return ui != nullptr ? options->set (ui, o) : (uint32_t) LV2_OPTIONS_ERR_UNKNOWN; }
            };

            if (uri == nullptr)
                return nullptr;

            if (std::strcmp (uri, LV2_UI__resize) == 0)
                return resize != nullptr && resize->ui_resize != nullptr ? &safeResize : nullptr;

            if (std::strcmp (uri, LV2_UI__idleInterface) == 0)
                return idle != nullptr && idle->idle != nullptr ? &safeIdle : nullptr;

            if (std::strcmp (uri, LV2_OPTIONS__interface) == 0)
                return options != nullptr && options->get != nullptr && options->set != nullptr ? &safeOptions : nullptr;

            return juce->extension_data (uri);
        }
    };

    return &descriptor;
}
