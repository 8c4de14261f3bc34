#pragma once

#include "framework/gui/widgets/PluginWidget.h"
#include "framework/params/ParamFloat.h"
#include "support/TestProcessor.h"

/** The smallest processor and parameter widget the look-and-feel tests build on: one "gain"
    parameter and a widget bound to it that draws nothing of its own. */
namespace widgetfixtures
{
    struct OneParamProcessor : BareTestProcessor
    {
        OneParamProcessor() { new mirvak::ParamFloat ("gain", "Gain", &params, 0.0, -48.0, 18.0, 0.1, "dB", true); }

        mirvak::Param& gain() { return *getParamById ("gain"); }
    };

    struct BareWidget : mirvak::PluginWidget
    {
        explicit BareWidget (mirvak::PluginProcessor& owner) : mirvak::PluginWidget (owner, "gain") {}
        void refreshFromParam() override {}
    };
}
