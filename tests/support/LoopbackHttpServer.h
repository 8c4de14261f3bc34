#pragma once

#include <juce_core/juce_core.h>

#include <sys/socket.h>

#include <atomic>
#include <map>

/** A tiny HTTP/1.1 server on 127.0.0.1 for tests of code that makes web requests. It listens on
    a free port, answers one connection at a time on its own thread with the status and body set
    for the request's path (404 for other paths) and closes the connection after each answer.
    In silent mode it accepts connections and never answers, as a stalled server would. It counts
    the connections it accepted and the requests per path. */
class LoopbackHttpServer : private juce::Thread
{
public:
    LoopbackHttpServer() : juce::Thread ("Loopback HTTP server") {}
    ~LoopbackHttpServer() override { stop(); }

    /** Listens on a free port and starts answering; false when no port could be had. */
    bool start()
    {
        if (! listener.createListener (0, "127.0.0.1"))
            return false;

        port = listener.getBoundPort();
        startThread();
        return port > 0;
    }

    void stop()
    {
        signalThreadShouldExit();
        waitForThreadToExit (-1); // every wait in the loop is short
        held.clear();
        listener.close();
    }

    /** "http://127.0.0.1:PORT" followed by the path. */
    juce::String url (const juce::String& path = {}) const { return "http://127.0.0.1:" + juce::String (port) + path; }

    void setAnswer (const juce::String& path, int status, const juce::MemoryBlock& body)
    {
        const juce::ScopedLock sl (lock);
        answers[path] = { status, body };
    }

    void setAnswer (const juce::String& path, int status, const juce::String& body)
    {
        setAnswer (path, status, juce::MemoryBlock (body.toRawUTF8(), body.getNumBytesAsUTF8()));
    }

    /** Accept connections but never answer them (until stopped). */
    void setSilent (bool shouldBeSilent) { silent = shouldBeSilent; }

    int getNumConnections() const { return connections.load(); }

    int getNumRequests (const juce::String& path) const
    {
        const juce::ScopedLock sl (lock);
        const auto it = requests.find (path);
        return it != requests.end() ? it->second : 0;
    }

private:
    struct Answer
    {
        int status = 404;
        juce::MemoryBlock body;
    };

    void run() override
    {
        while (! threadShouldExit())
        {
            if (const int ready = listener.waitUntilReady (true, 20); ready != 1)
            {
                if (ready < 0)
                    wait (20);

                continue;
            }

            std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());

            if (client == nullptr)
                continue;

            ++connections;

            if (silent)
                held.add (client.release()); // kept open, unanswered, until the server stops
            else
                serve (*client);
        }
    }

    void serve (juce::StreamingSocket& client)
    {
        const auto path = readRequestPath (client);

        if (path.isEmpty())
            return;

        Answer answer;

        {
            const juce::ScopedLock sl (lock);
            ++requests[path];

            if (const auto it = answers.find (path); it != answers.end())
                answer = it->second;
        }

        juce::String head;
        head << "HTTP/1.1 " << answer.status << (answer.status == 200 ? " OK" : " Error") << "\r\n"
             << "Content-Type: text/plain; charset=utf-8\r\n"
             << "Content-Length: " << (juce::int64) answer.body.getSize() << "\r\n"
             << "Connection: close\r\n\r\n";

        if (send (client, head.toRawUTF8(), head.getNumBytesAsUTF8()))
            send (client, answer.body.getData(), answer.body.getSize());
    }

    /** The path of a GET request line; empty when none came within a few seconds. */
    juce::String readRequestPath (juce::StreamingSocket& client)
    {
        juce::MemoryBlock received;
        const auto deadline = juce::Time::getMillisecondCounter() + 3000;

        while (! threadShouldExit() && juce::Time::getMillisecondCounter() < deadline && received.getSize() < 16384)
        {
            if (received.toString().contains ("\r\n\r\n"))
                return received.toString().fromFirstOccurrenceOf ("GET ", false, false).upToFirstOccurrenceOf (" ", false, false);

            if (const int ready = client.waitUntilReady (true, 20); ready != 1)
            {
                if (ready < 0)
                    break;

                continue;
            }

            char buffer[2048];
            const int got = client.read (buffer, (int) sizeof (buffer), false);

            if (got <= 0)
                break;

            received.append (buffer, (size_t) got);
        }

        return {};
    }

    /** Writes everything unless the client goes away or the server stops. MSG_NOSIGNAL: a client
        that hangs up early (one reading only part of a large body) must not raise SIGPIPE. */
    bool send (juce::StreamingSocket& client, const void* data, size_t size)
    {
        const auto* bytes = static_cast<const char*> (data);

        while (size > 0 && ! threadShouldExit())
        {
            if (const int ready = client.waitUntilReady (false, 20); ready != 1)
            {
                if (ready < 0)
                    return false;

                continue;
            }

            const auto sent = ::send (client.getRawSocketHandle(), bytes, size, MSG_NOSIGNAL);

            if (sent <= 0)
                return false;

            bytes += sent;
            size -= (size_t) sent;
        }

        return size == 0;
    }

    juce::StreamingSocket listener;
    int port = 0;
    std::atomic<bool> silent { false };
    std::atomic<int> connections { 0 };
    juce::OwnedArray<juce::StreamingSocket> held;

    juce::CriticalSection lock;
    std::map<juce::String, Answer> answers;
    std::map<juce::String, int> requests;
};
