#pragma once

#include <juce_core/juce_core.h>

#if defined(_WIN32)

/** Runs a program and collects its output and how it ended. On Windows a crash ends a program
    with its exception code, never 0, so JUCE's ChildProcess tells it apart by itself. */
namespace runprocess
{
    struct Result
    {
        bool started = false;
        int exitCode = -1;
        juce::String output; // standard output and error, interleaved
    };

    inline Result run (const juce::StringArray& command)
    {
        Result result;
        juce::ChildProcess process;

        if (command.isEmpty() || ! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            return result;

        result.started = true;
        result.output = process.readAllProcessOutput();
        process.waitForProcessToFinish (-1);
        result.exitCode = (int) process.getExitCode();
        return result;
    }
}

#else

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

/** Runs a program and collects its output and how it ended. Unlike juce::ChildProcess, a program
    killed by a signal (a sanitizer aborting, a crash) does not read as exit code 0: it reads as
    128 + the signal number, as a shell reports it. */
namespace runprocess
{
    struct Result
    {
        bool started = false;
        int exitCode = -1;
        juce::String output; // standard output and error, interleaved
    };

    inline Result run (const juce::StringArray& command)
    {
        Result result;
        int pipeEnds[2];

        if (command.isEmpty() || pipe (pipeEnds) != 0)
            return result;

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2 (&actions, pipeEnds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose (&actions, pipeEnds[0]);
        posix_spawn_file_actions_addclose (&actions, pipeEnds[1]);

        std::vector<std::string> args;
        for (const auto& a : command)
            args.push_back (a.toStdString());

        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back (a.data());
        argv.push_back (nullptr);

        pid_t pid = 0;
        const int spawned = posix_spawnp (&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy (&actions);
        close (pipeEnds[1]);

        if (spawned != 0)
        {
            close (pipeEnds[0]);
            return result;
        }

        result.started = true;
        juce::MemoryOutputStream out;
        char buffer[4096];

        for (;;)
        {
            const auto n = read (pipeEnds[0], buffer, sizeof (buffer));

            if (n > 0)
                out.write (buffer, (size_t) n);
            else if (n == 0 || errno != EINTR)
                break;
        }

        close (pipeEnds[0]);
        result.output = out.toString();

        int status = 0;
        while (waitpid (pid, &status, 0) < 0 && errno == EINTR)
        {
        }

        if (WIFEXITED (status))
            result.exitCode = WEXITSTATUS (status);
        else if (WIFSIGNALED (status))
            result.exitCode = 128 + WTERMSIG (status);

        return result;
    }

    /** Runs a program, a tool under test, with the given arguments. */
    inline Result run (const juce::String& program, const juce::StringArray& args)
    {
        juce::StringArray command { program };
        command.addArray (args);
        return run (command);
    }
}

#endif
