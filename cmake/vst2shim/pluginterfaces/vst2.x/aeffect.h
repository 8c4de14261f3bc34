// Routes JUCE's VST 2 wrapper to Debian's free VST 2 compatible header (package fst-dev).
#pragma once
#include <pluginterfaces/fst/fst.h>
