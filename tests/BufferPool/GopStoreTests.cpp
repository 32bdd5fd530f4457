// The store is fed made-up packets that are written as words: "K10" is the key frame of second 10, and P, D and A stand
// for predicted frames, deep predicted frames and sound. A packet's bytes are its word and a blank, so what comes out
// can be read. Blocks are told apart by "| ".

#include "BufferPool/GopStore.h"
#include "Support/FileSizeLimit.h"

#include <gmock/gmock.h>

#include <sstream>

namespace BufferPool
{
namespace
{

// Milliseconds on a fixed base, so a negative second is a time before that of "K0".
constexpr int64_t TimeOf(int second)
{
    return 1'700'000'000'000 + int64_t{second} * 1000;
}

class GopStore : public testing::Test
{
protected:
    // ASSERT_TRUE returns from its function, which a constructor does not allow, hence
    // EXPECT_TRUE.
    GopStore() { EXPECT_TRUE(store.Open("")); }

    /// Each packet is padded with zeros to `size` bytes.
    void Feed(const std::string& words, size_t size = 0)
    {
        std::istringstream input(words);
        for (std::string word; input >> word;)
        {
            Container::Bytes bytes(word.begin(), word.end());
            bytes.push_back(' ');
            bytes.resize(std::max(size, bytes.size()));
            // The position of the letter in "KPDA" becomes the PacketKind, so the letters have to
            // stand in the order of the enumerators.
            const auto kind = static_cast<PacketKind>(std::string_view("KPDA").find(word[0]));
            store.InputFrame({kind, TimeOf(std::stoi(word.substr(1))), bytes});
        }
    }

    // The push closes the GOP being built, which would otherwise wait for the next key frame. With
    // `whole` false the GOP counts as cut, as when a source stops in the middle of it.
    void Take(const std::string& words, bool reverse = false, bool whole = true)
    {
        store.SetInput(reverse);
        Feed(words);
        store.PushGopBufData(whole);
    }

    static std::string Words(ByteView bytes)
    {
        std::string words(bytes.begin(), bytes.end());
        std::erase(words, '\0');
        return words;
    }

    std::string Drain(int maxBlocks = 1000)
    {
        std::string blocks;
        // The count is tested before a block is asked for. Otherwise the output would move one
        // block further than the limit says.
        for (std::optional<CGopStore::Block> block; maxBlocks-- > 0 && (block = store.NextBlock());)
        {
            blocks += (blocks.empty() ? "" : "| ") + Words(block->bytes);
        }
        return blocks.empty() ? blocks : blocks.substr(0, blocks.size() - 1);
    }

    std::string DrainFrom(int second, bool reverse)
    {
        store.SetOutput(reverse);
        // The direction is set first, so that the store seeks with the new one.
        store.Seek(TimeOf(second));
        return Drain();
    }

    std::string Replay(int second)
    {
        std::string words;
        // No marks are put between the pieces and the last blank stays, which is why the expected
        // texts end in one.
        store.ReplaySent(TimeOf(second), [&](ByteView bytes) { words += Words(bytes); });
        return words;
    }

    CGopStore store;
};

constexpr bool kForward = false;
constexpr bool kBackward = true;

TEST_F(GopStore, WalksDeepFramesInEveryMode)
{
    // A deep frame needs just the key frame, so from second 4 the output goes from K0 straight to
    // D3 and skips P1 P2. Backward, the parts that start with deep frames come last part first,
    // and the key frame is sent again before P1 P2.
    const struct
    {
        bool reverse;
        bool keyFramesOnly;
        int from;
        const char* blocks;
    } cases[] = {
        {kForward, false, 0, "K0 A0 | P1 P2 | D3 P4 | D5 P6"},
        {kForward, false, 4, "K0 A0 | D3 P4 | D5 P6"},
        {kBackward, false, 6, "K0 A0 | D5 P6 | D3 P4 | K0 A0 | P1 P2"},
        {kBackward, false, 2, "K0 A0 | P1 P2"},
        {kBackward, false, 0, "K0 A0"},
        {kForward, true, 0, "K0 A0 | D3 | D5"},
        {kBackward, true, 6, "K0 A0 | D5 | D3 | K0 A0"},
    };
    for (const bool takenBackward : {false, true})
    {
        store.Clear();
        // Both orders describe the same GOP and must give the same output. The backward source
        // repeats K0 before the first part, and the P9 that comes before any key frame is dropped.
        Take(takenBackward ? "K0 A0 D5 P6 D3 P4 K0 P1 P2" : "P9 K0 A0 P1 P2 D3 P4 D5 P6", takenBackward);
        for (const auto& [reverse, keyFramesOnly, from, blocks] : cases)
        {
            store.SetIFrame(keyFramesOnly);
            EXPECT_EQ(DrainFrom(from, reverse), blocks) << takenBackward;
        }
    }
}

TEST_F(GopStore, FollowsAForwardSourceThroughTheGopBeingBuilt)
{
    store.SetInput(kForward);
    // A key frame is held back until a packet other than its sound follows: K0 A0 comes out with
    // P1, and K6 not before K7. Predicted frames come out at once.
    const std::pair<const char*, const char*> steps[] = {
        {"K0 A0", ""}, {"P1", "K0 A0 | P1"}, {"P2 A2", "P2 A2"}, {"P3 D4", "P3 | D4"}, {"P5 K6", "P5"}, {"K7", "K6"},
    };
    for (const auto& [input, output] : steps)
    {
        Feed(input);
        EXPECT_EQ(Drain(), output);
    }
}

TEST_F(GopStore, FollowsABackwardSourceThroughTheGopBeingBuilt)
{
    store.SetInput(kBackward);
    store.SetOutput(kBackward);
    // The second K10 introduces the first part of the same GOP, P11 P12, and is passed on in its
    // place.
    const std::pair<const char*, const char*> steps[] = {
        {"K10", ""},
        {"D15", "K10 | D15"},
        {"P16 D13", "P16 | D13"},
        {"P14 K10 P11", "P14 | K10 | P11"},
        {"P12 K9 K8", "P12 | K9"},
        {"K0 P1", "K8 | K0 | P1"},
    };
    for (const auto& [input, output] : steps)
    {
        Feed(input);
        EXPECT_EQ(Drain(), output);
    }
}

TEST_F(GopStore, TurnsInTheGopBeingBuiltAndServesItOnlyAtTheInputsEdge)
{
    store.SetInput(kForward);
    Feed("K0 P1 K2 P3 K4 P7 P5 P6");
    // P7 P5 P6 keep the order in which they were fed, though 7 is the latest time.
    EXPECT_EQ(DrainFrom(7, kBackward), "K4 | P7 P5 P6 | K2 | P3 | K0 | P1");
    Feed("P8");
    // The output has gone backward past this GOP, so P8 is stored but not sent. The forward run
    // below shows it at its place.
    EXPECT_EQ(Drain(), "");
    EXPECT_EQ(DrainFrom(3, kForward), "K2 | P3 | K4 | P7 P5 P6 P8");
    EXPECT_EQ(DrainFrom(50, kBackward), "");
}

TEST_F(GopStore, TakesTheLeastAndGreatestTimeOfReorderedFrames)
{
    Take("K2 P0 P1 P5 A9 P3 P4");
    // The key frame is neither the first nor the last in time here. The sound at 9 does not
    // stretch the GOP, which ends at 5.
    EXPECT_EQ(store.List().front().Times().beginMs, TimeOf(0));
    EXPECT_EQ(store.List().front().Times().endMs, TimeOf(5));
    EXPECT_EQ(DrainFrom(2, kBackward), "K2 | P0 P1 P5 A9 P3 P4");
}

TEST_F(GopStore, JoinsAForwardReTakeOnToACutGop)
{
    Take("K0 P1 K2 P3 K4 P5", kForward, false);
    EXPECT_EQ(Drain(), "K0 | P1 | K2 | P3 | K4 | P5");

    store.CheckStream(true);
    Feed("K0 P1 K2 P3 K4 P5 P6");
    // K0 to P5 are recognised as known and not sent twice. P6 is new, but comes out only together
    // with P7.
    EXPECT_EQ(Drain(), "");
    Feed("P7 K8 P9");
    EXPECT_EQ(Drain(), "P6 P7 | K8 | P9");
    EXPECT_EQ(DrainFrom(6, kBackward), "K4 | P5 P6 P7 | K2 | P3 | K0 | P1");
}

TEST_F(GopStore, SendsTheRestOfACutGopWhoseLastBlockIsStillOnItsWay)
{
    Take("K0 P1 K2 P3", kForward, false);
    // Taking exactly four blocks leaves the output on P3 without having asked for more, unlike the
    // test above, where it had run dry.
    EXPECT_EQ(Drain(4), "K0 | P1 | K2 | P3");

    store.CheckStream(true);
    Feed("K2 P3 P4 P5 K6 P7");
    EXPECT_EQ(Drain(), "P4 P5 | K6 | P7");

    Take("K8", kForward, false);
    EXPECT_EQ(Drain(1), "K8");
    store.CheckStream(true);
    Take("K8 A8 P9");
    EXPECT_EQ(Drain(), "A8 | P9") << "the sound that travels with the key frame";
}

TEST_F(GopStore, JoinsABackwardReTakeOnToTheFront)
{
    Take("K4 P5 K6 P7");
    EXPECT_EQ(DrainFrom(7, kBackward), "K6 | P7 | K4 | P5");
    store.CheckStream(true);
    Take("K6 P7 K4 P5 K2 P3 K0 P1", kBackward, false);
    // K6 P7 and K4 P5 are known already, K2 P3 is new and whole, and K0 P1 is cut and therefore
    // missing.
    EXPECT_EQ(Drain(), "K2 | P3") << "a cut GOP of a backward source is of no use";
}

TEST_F(GopStore, CompletesADeepGopThatABackwardSourceLeftCut)
{
    store.SetOutput(kBackward);
    Take("K0 D5 P6 D3", kBackward, false);
    // The cut part D3 is dropped and D5 P6 is kept, so the GOP begins at 5 although its key frame
    // is at 0.
    EXPECT_EQ(store.List().front().Times().beginMs, TimeOf(5));
    EXPECT_EQ(Drain(), "K0 | D5 P6 | K0");

    store.CheckStream(true);
    Take("K0 D5 P6 D3 P4 K0 P1 P2", kBackward);
    // The re-take fills in the two missing parts, and D5 P6 is not sent again.
    EXPECT_EQ(Drain(), "K0 | D3 P4 | K0 | P1 P2");
}

TEST_F(GopStore, GivesALimitedCheckUpAtAGopFarOff)
{
    Take("K100 P101");
    store.CheckStream(true);
    store.LimitCheck(3);
    Take("K96 K50 K51");
    // K96 and K50 are swallowed by the check. K51 is taken as new and follows P101, although its
    // time is earlier.
    EXPECT_EQ(Drain(), "K100 | P101 | K51");
}

TEST_F(GopStore, PlacesSlotsSideBySideInEitherDirection)
{
    store.SetInput(kForward);
    Feed("K5", 65536);
    Feed("K6", 65537);
    Take("");
    Take("K4 K3", kBackward);

    std::vector<std::pair<uint32_t, uint32_t>> slots;
    for (const GopNode& gop : store.List())
    {
        slots.emplace_back(gop.uOffset, gop.uSize);
    }
    constexpr uint32_t kEnd = CGopStore::kRingSize;
    // Slots are multiples of 65536, so the one byte more of K6 costs a second slot. K5 lies at 0,
    // and the backward K4 and K3 are placed before it, which wraps them to the end of the ring.
    EXPECT_EQ(slots, (decltype(slots){{kEnd - 131072, 65536}, {kEnd - 65536, 65536}, {0, 65536}, {65536, 131072}}));
    store.Seek(TimeOf(3));
    // Five slots are ahead at K3: one each for K3, K4 and K5, and two for K6.
    EXPECT_FLOAT_EQ(store.NextBlock()->level, 5 * 65536.0F / CGopStore::kFullLevel);
    EXPECT_EQ(Drain(), "K4 | K5 | K6");
    EXPECT_EQ(store.Level(), kEmptyLevel);
}

TEST_F(GopStore, DropsTheFarEndAndItsEndMarkButNothingUnplayed)
{
    for (const bool reverse : {kForward, kBackward})
    {
        store.Clear();
        store.SetInput(!reverse);
        // The end mark is put on the side opposite to the input. Once GOPs are dropped there, that
        // side is no longer the end of the recording, so the mark has to go with them.
        store.SetInputEnded(true);
        store.SetInput(reverse);
        store.SetOutput(reverse);

        constexpr int kGops = 8000; // Of one slot each: more than twice around the ring.
        const auto key = [&](int index) { return "K" + std::to_string(reverse ? kGops - index : index); };
        int played = 0;
        for (int fed = 0; fed < kGops; ++fed)
        {
            while (!store.HasRoom())
            {
                // Room is made by playing one block at a time. The keys have to come in an
                // unbroken row, which shows that no unplayed GOP was dropped.
                ASSERT_EQ(Drain(1), key(played++));
            }
            Feed(key(fed));
            ASSERT_LT(store.List().size() * 65536, CGopStore::kMaxTotality);
        }
        EXPECT_GT(played, kGops / 2);
        EXPECT_FALSE(store.HasEnded(!reverse));
    }
}

TEST_F(GopStore, KeepsLongGopsAndCutsTheTailOfOneThatIsTooLong)
{
    store.SetInput(kForward);
    Feed("K0", 12 * kMebibyte);
    Feed("P1", 8 * kMebibyte);
    Feed("K2 P3 P4", 7 * kMebibyte);
    Take("P5 K6");
    // K0 and P1 make 20 MiB and are kept whole. P4 would bring the second GOP to 21 MiB, so it is
    // cut there. The small P5 goes too, since it builds on the lost P4, and K6 starts afresh.
    EXPECT_EQ(Drain(), "K0 | P1 | K2 | P3 | K6");
}

TEST_F(GopStore, HoldsAGopThatTheDiskRefusesInMemory)
{
    {
        // K0 and K1 fill the two slots that the limit allows, so K2 is the first whose write
        // fails.
        const ::Test::CFileSizeLimit twoSlots(2 * 65536);
        Take("K0 K1 K2");
    }
    EXPECT_TRUE(store.IsRingLost());
    Take("K3");
    EXPECT_EQ(Drain(), "K0 | K1 | K2 | K3");
}

TEST_F(GopStore, ReplaysExactlyWhatHasBeenSent)
{
    store.SetInput(kForward);
    Feed("K0 P1 K2 P3 K4 P5 D6 K7 P8");
    // Six blocks reach as far as P5, so D6 is stored but not sent and must be absent from the
    // replays.
    Drain(6);
    EXPECT_EQ(Replay(3), "K2 P3 K4 P5 ");
    // No GOP has this time, so the replay falls back to the GOP that the output is in.
    EXPECT_EQ(Replay(-5), "K4 P5 ");
    Drain();
    Feed("P9");
    EXPECT_EQ(Replay(5), "K4 P5 D6 K7 P8 ");
}

TEST_F(GopStore, ReplaysWhatHasBeenSentBackward)
{
    Take("K0 P1 D2 D3 K4 P5 K6 P7 K8 P9");
    store.SetOutput(kBackward);
    store.Seek(TimeOf(9));
    EXPECT_EQ(Drain(4), "K8 | P9 | K6 | P7");
    EXPECT_EQ(Replay(9), "K8 P9 K6 P7 ");
    // The output stops inside the GOP of K0: D3 has been sent, D2 and P1 have not. The replays
    // below therefore end with D3.
    EXPECT_EQ(Drain(4), "K4 | P5 | K0 | D3");
    EXPECT_EQ(Replay(5), "K4 P5 K0 D3 ");
    EXPECT_EQ(Replay(50), "K0 D3 ");
}

} // namespace
} // namespace BufferPool
