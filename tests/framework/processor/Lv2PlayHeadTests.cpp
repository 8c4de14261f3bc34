// The LV2 library's play head against what LV2 hosts send: Ardour's time:Position objects (bar and
// beat in the bar, sent only when the transport changes), a host's time:beat, a position in the
// middle of a block, and nothing at all.

#include "framework/processor/Lv2PlayHead.h"

// The LV2 headers' macros and inline functions trip our warnings.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wparentheses"
#pragma GCC diagnostic ignored "-Wcast-align"
#pragma GCC diagnostic ignored "-Wzero-as-null-pointer-constant"
#include <lv2/atom/forge.h>
#include <lv2/time/time.h>
#pragma GCC diagnostic pop

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
    /** A URID map and a forge writing one event sequence. */
    struct Host
    {
        Host()
        {
            map.handle = this;
            map.map = [] (LV2_URID_Map_Handle handle, const char* uri) -> LV2_URID
            {
                auto& known = static_cast<Host*> (handle)->uris;
                return known.emplace (uri, (LV2_URID) known.size() + 1).first->second;
            };
            lv2_atom_forge_init (&forge, &map);
        }

        LV2_URID urid (const char* uri) { return map.map (this, uri); }

        struct Position
        {
            int64_t offset = 0;
            double speed = 1.0, bpm = 120.0;
            int64_t frame = 0;
            bool ardourStyle = true; // bar and barBeat; else time:beat
            double beat = 0.0;
        };

        /** A sequence holding the given positions. */
        const LV2_Atom_Sequence* sequence (const std::vector<Position>& positions)
        {
            buffer.assign (4096, 0);
            lv2_atom_forge_set_buffer (&forge, buffer.data(), (uint32_t) buffer.size());
            LV2_Atom_Forge_Frame seq;
            lv2_atom_forge_sequence_head (&forge, &seq, 0);

            for (const auto& p : positions)
            {
                lv2_atom_forge_frame_time (&forge, p.offset);
                LV2_Atom_Forge_Frame object;
                lv2_atom_forge_object (&forge, &object, 0, urid (LV2_TIME__Position));
                lv2_atom_forge_key (&forge, urid (LV2_TIME__frame));
                lv2_atom_forge_long (&forge, p.frame);
                lv2_atom_forge_key (&forge, urid (LV2_TIME__speed));
                lv2_atom_forge_float (&forge, (float) p.speed);

                if (p.ardourStyle)
                {
                    lv2_atom_forge_key (&forge, urid (LV2_TIME__barBeat));
                    lv2_atom_forge_float (&forge, (float) std::fmod (p.beat, 4.0));
                    lv2_atom_forge_key (&forge, urid (LV2_TIME__bar));
                    lv2_atom_forge_long (&forge, (int64_t) (p.beat / 4.0));
                }
                else
                {
                    lv2_atom_forge_key (&forge, urid (LV2_TIME__beat));
                    lv2_atom_forge_double (&forge, p.beat);
                }

                lv2_atom_forge_key (&forge, urid (LV2_TIME__beatUnit));
                lv2_atom_forge_int (&forge, 4);
                lv2_atom_forge_key (&forge, urid (LV2_TIME__beatsPerBar));
                lv2_atom_forge_float (&forge, 4.0f);
                lv2_atom_forge_key (&forge, urid (LV2_TIME__beatsPerMinute));
                lv2_atom_forge_float (&forge, (float) p.bpm);
                lv2_atom_forge_pop (&forge, &object);
            }

            lv2_atom_forge_pop (&forge, &seq);
            return reinterpret_cast<const LV2_Atom_Sequence*> (buffer.data());
        }

        const LV2_Atom_Sequence* empty() { return sequence ({}); }

        std::map<std::string, LV2_URID> uris;
        LV2_URID_Map map {};
        LV2_Atom_Forge forge {};
        std::vector<uint8_t> buffer;
    };

    constexpr double rate = 48000.0;
    constexpr uint32_t block = 512;
    const double quartersPerBlockAt120 = block * 120.0 / 60.0 / rate;
}

// The transport as Ardour reports it while playing or exporting: one position when it starts,
// then blocks without any. Each block must still see the transport playing, at the position the
// samples have reached.
TEST (Lv2PlayHead, FollowsOnBetweenTheHostsPositions)
{
    struct Case
    {
        const char* name;
        bool ardourStyle;
        int64_t offset;
        bool onTransportInput; // Ardour's way on an audio track: the events input gets nothing
    };
    const Case cases[] = { { "bar and beat in the bar (Ardour)", true, 0, false },
                           { "beat count", false, 0, false },
                           { "sent in the middle of the block", true, 256, false },
                           { "on the transport input", true, 0, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Host host;
        mirvak::Lv2PlayHead head (host.map, rate);

        // At the given offset the host is at 9.5 quarters, sample 48000 + offset.
        const double atOffset = 9.5;
        const auto* first = host.sequence ({ { c.offset, 1.0, 120.0, 48000 + c.offset, c.ardourStyle, atOffset } });

        if (c.onTransportInput)
            head.beginBlock (nullptr, block, first);
        else
            head.beginBlock (first, block);

        const double start = atOffset - (double) c.offset * 120.0 / 60.0 / rate;

        for (int k = 0; k < 4; ++k)
        {
            if (k > 0 && c.onTransportInput)
                head.beginBlock (nullptr, block, host.empty());
            else if (k > 0)
                head.beginBlock (host.empty(), block);

            const auto position = head.getPosition();
            ASSERT_TRUE (position.hasValue()) << "block " << k;
            EXPECT_TRUE (position->getIsPlaying());
            ASSERT_TRUE (position->getPpqPosition().hasValue());
            EXPECT_NEAR (*position->getPpqPosition(), start + k * quartersPerBlockAt120, 1e-6) << "block " << k;
            EXPECT_EQ (*position->getTimeInSamples(), 48000 + (int64_t) k * block) << "block " << k;
            EXPECT_NEAR (*position->getBpm(), 120.0, 1e-9);
            EXPECT_EQ (*position->getBarCount(), (int64_t) ((start + k * quartersPerBlockAt120) / 4.0));
        }
    }
}

TEST (Lv2PlayHead, StopsWhereTheHostStopsAndKnowsNothingBeforeTheHostSpeaks)
{
    Host host;
    mirvak::Lv2PlayHead head (host.map, rate);

    head.beginBlock (nullptr, block);
    EXPECT_FALSE (head.getPosition().hasValue());
    head.beginBlock (host.empty(), block);
    EXPECT_FALSE (head.getPosition().hasValue());

    head.beginBlock (host.sequence ({ { 0, 1.0, 90.0, 1000, true, 2.0 } }), block);
    head.beginBlock (host.sequence ({ { 0, 0.0, 90.0, 1000 + block, true, 2.0 + block * 90.0 / 60.0 / rate } }), block);

    for (int k = 0; k < 3; ++k)
    {
        const auto position = head.getPosition();
        ASSERT_TRUE (position.hasValue());
        EXPECT_FALSE (position->getIsPlaying());
        EXPECT_EQ (*position->getTimeInSamples(), 1000 + (int64_t) block);
        EXPECT_NEAR (*position->getPpqPosition(), 2.0 + block * 90.0 / 60.0 / rate, 1e-6);
        head.beginBlock (host.empty(), block);
    }
}
