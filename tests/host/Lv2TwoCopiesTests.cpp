// Two copies of the LV2 library in one host process, as when a package and a per-user install are
// both on the host's LV2 path: the host may take the instance from one copy and ask the other copy's
// UI for its editor. The UI must refuse an instance its own library did not make, and never touch it.

#include "support/TempFolder.h"

#include <juce_core/juce_core.h>

#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/options/options.h>
#include <lv2/atom/atom.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

// Last: Xlib's macros (None, Bool, Status) clash with names in the headers above.
#include <X11/Xlib.h>

#include <map>
#include <string>

namespace
{
    /** The features JUCE's LV2 plugin needs to be made: URIDs, the options with a block size. */
    struct HostFeatures
    {
        HostFeatures()
        {
            blockSize = 512;
            options[0] = { LV2_OPTIONS_INSTANCE, 0, map (this, LV2_BUF_SIZE__maxBlockLength), sizeof (blockSize),
                           map (this, LV2_ATOM__Int), &blockSize };
            options[1] = { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr };
        }

        static LV2_URID map (LV2_URID_Map_Handle handle, const char* uri)
        {
            auto& uris = static_cast<HostFeatures*> (handle)->uris;
            return uris.emplace (uri, (LV2_URID) uris.size() + 1).first->second;
        }

        /** The plugin's features, with instance access to `instance` for a UI when given. */
        std::vector<const LV2_Feature*> list (void* instance = nullptr, void* parent = nullptr)
        {
            features.clear();
            features.push_back ({ LV2_URID__map, &uridMap });
            features.push_back ({ LV2_BUF_SIZE__boundedBlockLength, nullptr });
            features.push_back ({ LV2_OPTIONS__options, options });

            if (instance != nullptr)
                features.push_back ({ LV2_INSTANCE_ACCESS_URI, instance });

            if (parent != nullptr)
                features.push_back ({ LV2_UI__parent, parent });

            std::vector<const LV2_Feature*> pointers;
            for (auto& f : features)
                pointers.push_back (&f);
            pointers.push_back (nullptr);
            return pointers;
        }

        std::map<std::string, LV2_URID> uris;
        LV2_URID_Map uridMap { this, map };
        int32_t blockSize;
        LV2_Options_Option options[2];
        std::vector<LV2_Feature> features;
    };

    /** One copy of the library, loaded from its own path. */
    struct LoadedCopy
    {
        explicit LoadedCopy (const juce::File& library)
            : handle (dlopen (library.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL))
        {
            if (handle != nullptr)
            {
                using PluginEntry = const LV2_Descriptor* (*) (uint32_t);
                using UiEntry = const LV2UI_Descriptor* (*) (uint32_t);

                if (auto entry = reinterpret_cast<PluginEntry> (dlsym (handle, "lv2_descriptor")))
                    plugin = entry (0);

                if (auto entry = reinterpret_cast<UiEntry> (dlsym (handle, "lv2ui_descriptor")))
                    ui = entry (0);
            }
        }

        ~LoadedCopy()
        {
            if (handle != nullptr)
                dlclose (handle);
        }

        void* handle;
        const LV2_Descriptor* plugin = nullptr;
        const LV2UI_Descriptor* ui = nullptr;
    };

    void noWrite (LV2UI_Controller, uint32_t, uint32_t, uint32_t, const void*) {}
}

TEST (Lv2TwoCopies, AnEditorIsMadeOnlyForAnInstanceOfItsOwnLibrary)
{
    // Two copies of the built bundle's library at two paths, so the loader maps both.
    TempFolder temp;
    const juce::File built = juce::File (GROLT_LV2_BUNDLE_PATH).getChildFile ("libGrolt.so");
    ASSERT_TRUE (built.existsAsFile());
    const auto pathA = temp.file ("a/Grolt.lv2/libGrolt.so"), pathB = temp.file ("b/Grolt.lv2/libGrolt.so");
    ASSERT_TRUE (pathA.getParentDirectory().createDirectory() && built.copyFileTo (pathA));
    ASSERT_TRUE (pathB.getParentDirectory().createDirectory() && built.copyFileTo (pathB));

    HostFeatures host;
    {
        LoadedCopy a (pathA), b (pathB);
        ASSERT_NE (a.handle, b.handle);
        ASSERT_TRUE (a.plugin != nullptr && a.ui != nullptr && b.plugin != nullptr && b.ui != nullptr);
        ASSERT_NE (a.ui->instantiate, b.ui->instantiate);

        const auto bundleA = pathA.getParentDirectory().getFullPathName() + "/";
        const auto bundleB = pathB.getParentDirectory().getFullPathName() + "/";
        auto* instanceA = a.plugin->instantiate (a.plugin, 48000.0, bundleA.toRawUTF8(), host.list().data());
        auto* instanceB = b.plugin->instantiate (b.plugin, 48000.0, bundleB.toRawUTF8(), host.list().data());
        ASSERT_TRUE (instanceA != nullptr && instanceB != nullptr);

        // Asked for an editor of the other copy's instance, or of none, each UI refuses.
        Display* display = XOpenDisplay (nullptr);
        auto parent = display != nullptr ? (void*) (uintptr_t) XCreateSimpleWindow (display, DefaultRootWindow (display),
                                                                                       0, 0, 750, 316, 0, 0, 0)
                                         : (void*) (uintptr_t) 1;
        LV2UI_Widget widget = nullptr;

        for (auto [ui, instance, bundle] : { std::tuple { b.ui, instanceA, bundleB }, std::tuple { a.ui, instanceB, bundleA },
                                             std::tuple { a.ui, (void*) nullptr, bundleA } })
        {
            auto features = host.list (instance, parent);
            EXPECT_EQ (ui->instantiate (ui, GROLT_LV2_URI, bundle.toRawUTF8(), noWrite, nullptr, &widget, features.data()),
                       nullptr);
        }

        // A host may go on calling the UI it did not get (JUCE's LV2 hosting sizes, idles and feeds
        // it through the null handle): nothing happens.
        {
            const float value = 0.5f;
            b.ui->port_event (nullptr, 0, sizeof (value), 0, &value);

            if (auto* resize = static_cast<const LV2UI_Resize*> (b.ui->extension_data (LV2_UI__resize)))
                resize->ui_resize (nullptr, 640, 320);

            if (auto* idle = static_cast<const LV2UI_Idle_Interface*> (b.ui->extension_data (LV2_UI__idleInterface)))
            {
                EXPECT_EQ (idle->idle (nullptr), 0);
            }

            if (auto* options = static_cast<const LV2_Options_Interface*> (b.ui->extension_data (LV2_OPTIONS__interface)))
            {
                LV2_Options_Option none[1] = { { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr } };
                options->get (nullptr, none);
                options->set (nullptr, none);
            }

            b.ui->cleanup (nullptr);
        }

        // Its own instance gets its editor, which goes again with the instance still there.
        if (display != nullptr)
        {
            auto features = host.list (instanceA, parent);
            auto* editor = a.ui->instantiate (a.ui, GROLT_LV2_URI, bundleA.toRawUTF8(), noWrite, nullptr, &widget,
                                              features.data());
            EXPECT_NE (editor, nullptr);
            EXPECT_NE (widget, nullptr);

            if (editor != nullptr)
                a.ui->cleanup (editor);

            XDestroyWindow (display, (Window) (uintptr_t) parent);
            XCloseDisplay (display);
        }

        // An instance cleaned up is no longer one of its library's.
        a.plugin->cleanup (instanceA);
        b.plugin->cleanup (instanceB);
        auto features = host.list (instanceA, parent);
        EXPECT_EQ (a.ui->instantiate (a.ui, GROLT_LV2_URI, bundleA.toRawUTF8(), noWrite, nullptr, &widget, features.data()),
                   nullptr);
    }
}
