#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

/** Turns JUCE's assertions into test failures while it lives. The build logs JUCE's assertions
    (JUCE_LOG_ASSERTIONS) through juce::Logger, from any thread; most lifetime mistakes in an
    editor show up first as one of them. */
class JuceAssertionCatcher : public juce::Logger
{
public:
    JuceAssertionCatcher() : previous (juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger (this); }

    ~JuceAssertionCatcher() override
    {
        juce::Logger::setCurrentLogger (previous);
        const juce::ScopedLock sl (lock);
        EXPECT_TRUE (assertions.isEmpty()) << assertions.joinIntoString ("\n");
    }

    void clear()
    {
        const juce::ScopedLock sl (lock);
        assertions.clear();
    }

protected:
    void logMessage (const juce::String& message) override
    {
        if (message.startsWith ("JUCE Assertion failure"))
        {
            const juce::ScopedLock sl (lock);
            assertions.add (message);
        }
    }

private:
    juce::Logger* previous;
    juce::CriticalSection lock;
    juce::StringArray assertions;
};

/** A fixture whose every test fails on a JUCE assertion, lifetime mistakes with look and feels
    included. */
class CatchesJuceAssertions : public ::testing::Test
{
    JuceAssertionCatcher assertions;
};
