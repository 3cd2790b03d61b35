// The undo store on two small buffers: commands write random runs of bytes,
// and undo and redo must give back every earlier state byte for byte while
// the budget drops the oldest steps, steps move to the journal and rings
// wrap round; a step larger than the budget keeps nothing and says so once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "edit/undo_store.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t EditBytes = 5000, ClipBytes = 700;

bool operator==(const UndoCounters& a, const UndoCounters& b)
{
    return a.VOClast == b.VOClast && a.BUFletzte == b.BUFletzte && a.PlaySpeed == b.PlaySpeed && a.Stereo == b.Stereo
        && a.FileName == b.FileName && a.LastFile == b.LastFile;
}

struct State {
    Bytes edit, clip;
    UndoCounters counters;
    bool operator==(const State&) const = default;
};

// A buffer pair, the store, and commands of one or more written runs.
class UndoStoreTest : public testing::Test {
protected:
    void Make(uint64_t budget, uint64_t memory, bool journal = true)
    {
        UndoStore::JournalOpener opener;
        if (journal) opener = [this] { return (journalOpened = true), std::tmpfile(); };
        else opener = [] { return static_cast<std::FILE*>(nullptr); };
        store = std::make_unique<UndoStore>(UndoLimits{budget, memory}, opener);
    }

    // One command: writes the runs (buffer, start, length) with random
    // bytes and may change the counters.
    struct Run {
        UndoBuffer buffer;
        uint32_t at, n;
    };
    void Command(const std::vector<Run>& runs, bool changeCounters = true)
    {
        store->Begin(state.counters);
        for (const Run& r : runs) {
            Bytes& b = r.buffer == UndoBuffer::Edit ? state.edit : state.clip;
            store->Save(r.buffer, r.at, b.data() + r.at, r.n);
            for (uint32_t i = 0; i < r.n; ++i) b[r.at + i] = static_cast<uint8_t>(random());
        }
        if (changeCounters) {
            state.counters.VOClast = random() % EditBytes;
            state.counters.BUFletzte = random() % ClipBytes;
            state.counters.PlaySpeed = 2000 + random() % 40000;
            state.counters.Stereo = random() & 1;
            // A load names its file; the window's name may have changed by a save before.
            state.counters.FileName[random() % 12] = static_cast<char>('A' + random() % 26);
            state.counters.LastFile[random() % 12] = static_cast<char>('A' + random() % 26);
        }
        store->End(state.counters);
    }

    Run RandomRun()
    {
        const bool clip = random() % 4 == 0;
        const uint32_t size = clip ? ClipBytes : EditBytes;
        const uint32_t at = random() % size, n = 1 + random() % (size - at);
        return {clip ? UndoBuffer::Clip : UndoBuffer::Edit, at, std::min<uint32_t>(n, 1500)};
    }

    UndoResult Undo() { return store->Undo({state.edit.data(), state.clip.data(), state.counters}); }
    UndoResult Redo() { return store->Redo({state.edit.data(), state.clip.data(), state.counters}); }

    // Runs `commands` random commands of 1 to 3 runs, keeping every state.
    std::vector<State> RandomHistory(int commands)
    {
        std::vector<State> history{state};
        for (int c = 0; c < commands; ++c) {
            std::vector<Run> runs(1 + random() % 3);
            for (Run& r : runs) r = RandomRun();
            Command(runs);
            history.push_back(state);
        }
        return history;
    }

    std::mt19937 random{20};
    State state{Bytes(EditBytes, 127), Bytes(ClipBytes, 0), {100, 10, 12000, 0}};
    std::unique_ptr<UndoStore> store;
    bool journalOpened = false;
};

// Undo all the way down and redo all the way up, through the journal and
// round both rings: every state comes back, and the steps that fell out of
// the budget cannot be undone.
TEST_F(UndoStoreTest, EveryStateComesBackThroughMemoryAndJournal)
{
    struct Case {
        uint64_t budget, memory;
    };
    for (const Case c : {Case{1 << 30, 1 << 30}, Case{1 << 30, 2000}, Case{20000, 3000}, Case{20000, 0}}) {
        SCOPED_TRACE(testing::Message() << "budget " << c.budget << " memory " << c.memory);
        Make(c.budget, c.memory);
        const std::vector<State> history = RandomHistory(60);
        EXPECT_LE(store->BytesKept(), c.budget);
        const size_t kept = store->UndoSteps();
        ASSERT_GT(kept, 0u);
        if (c.budget < (1 << 30)) {
            EXPECT_LT(kept, 60u) << "the budget dropped the oldest";
        }
        EXPECT_EQ(journalOpened, c.memory < 100000);
        for (size_t i = 0; i < kept; ++i) {
            ASSERT_EQ(Undo(), UndoResult::Done);
            ASSERT_TRUE(state == history[history.size() - 2 - i]) << "undo " << i + 1;
        }
        EXPECT_EQ(Undo(), UndoResult::Nothing);
        for (size_t i = kept; i > 0; --i) {
            ASSERT_EQ(Redo(), UndoResult::Done);
            ASSERT_TRUE(state == history[history.size() - i]) << "redo to " << i;
        }
        EXPECT_EQ(Redo(), UndoResult::Nothing);
        state = history.front();
    }
}

// Undo and redo back and forth, then a new command after two undos: the
// two redo steps go, the rest stays.
TEST_F(UndoStoreTest, NewCommandDropsRedoSteps)
{
    Make(1 << 20, 4000);
    std::vector<State> history = RandomHistory(6);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Undo(), UndoResult::Done);
        ASSERT_EQ(Redo(), UndoResult::Done);
    }
    EXPECT_TRUE(state == history.back());
    Undo();
    Undo();
    EXPECT_EQ(store->RedoSteps(), 2u);
    Command({{UndoBuffer::Edit, 10, 40}});
    EXPECT_EQ(store->RedoSteps(), 0u);
    EXPECT_EQ(store->UndoSteps(), 5u);
    EXPECT_EQ(Redo(), UndoResult::Nothing);
    ASSERT_EQ(Undo(), UndoResult::Done);
    EXPECT_TRUE(state == history[4]);
}

// Counters a command left alone are not put back: a rate the user set
// after the command stays through its undo.
TEST_F(UndoStoreTest, OnlyChangedCountersComeBack)
{
    Make(1 << 20, 1 << 20);
    store->Begin(state.counters);
    store->Save(UndoBuffer::Edit, 0, state.edit.data(), 10);
    state.counters.VOClast = 4000;
    store->End(state.counters);
    state.counters.PlaySpeed = 22000;
    ASSERT_EQ(Undo(), UndoResult::Done);
    EXPECT_EQ(state.counters.VOClast, 100u);
    EXPECT_EQ(state.counters.PlaySpeed, 22000u);
    ASSERT_EQ(Redo(), UndoResult::Done);
    EXPECT_EQ(state.counters.VOClast, 4000u);
}

// A load changes the file names with the sound: they come back with it. A
// name set after it (a save under a new name) stays when the load changed
// only the other one.
TEST_F(UndoStoreTest, TheFileNamesOfALoadComeBack)
{
    Make(1 << 20, 1 << 20);
    const UndoName none{"NoName"}, loaded{"ZERO.VOC"}, saved{"COPY.VOC"};
    state.counters.FileName = none;
    state.counters.LastFile = saved;
    store->Begin(state.counters);
    store->Save(UndoBuffer::Edit, 0, state.edit.data(), 10);
    state.counters.FileName = loaded;
    store->End(state.counters);
    ASSERT_EQ(Undo(), UndoResult::Done);
    EXPECT_EQ(state.counters.FileName, none);
    EXPECT_EQ(state.counters.LastFile, saved);
    ASSERT_EQ(Redo(), UndoResult::Done);
    EXPECT_EQ(state.counters.FileName, loaded);
}

// A command that saved nothing and changed no counter leaves no step; one
// that changed only a counter leaves one.
TEST_F(UndoStoreTest, StepsOnlyForChanges)
{
    Make(1 << 20, 1 << 20);
    Command({}, false);
    EXPECT_EQ(store->UndoSteps(), 0u);
    Command({});
    EXPECT_EQ(store->UndoSteps(), 1u);
    EXPECT_EQ(store->BytesKept(), 0u);
}

// A step larger than the budget: it and everything older go, the next undo
// says so once, and steps taken after it still undo.
TEST_F(UndoStoreTest, StepLargerThanBudgetIsNotKept)
{
    Make(3000, 1000);
    RandomHistory(3);
    ASSERT_GT(store->UndoSteps(), 0u);
    Command({{UndoBuffer::Edit, 0, 2000}, {UndoBuffer::Edit, 2000, 1500}});
    EXPECT_EQ(store->UndoSteps(), 0u);
    EXPECT_EQ(store->BytesKept(), 0u);
    const State afterLarge = state;
    Command({{UndoBuffer::Clip, 5, 50}});
    ASSERT_EQ(Undo(), UndoResult::Done);
    EXPECT_TRUE(state == afterLarge);
    EXPECT_EQ(Undo(), UndoResult::StepTooLarge);
    EXPECT_TRUE(state == afterLarge);
    EXPECT_EQ(Undo(), UndoResult::Nothing);
}

// Without a journal the oldest steps make room in memory instead.
TEST_F(UndoStoreTest, WithoutJournalOldestStepsMakeRoom)
{
    Make(1 << 20, 2500, false);
    std::vector<State> history{state};
    for (uint32_t c = 0; c < 20; ++c) {
        Command({{UndoBuffer::Edit, c * 200, 300}, {UndoBuffer::Clip, c * 20, 200}});
        history.push_back(state);
    }
    const size_t kept = store->UndoSteps();
    EXPECT_EQ(kept, 5u);
    EXPECT_EQ(store->JournalBytes(), 0u);
    for (size_t i = 0; i < kept; ++i) ASSERT_EQ(Undo(), UndoResult::Done);
    EXPECT_TRUE(state == history[history.size() - 1 - kept]);
}

// Reversals of runs, undone by reversing again, between commands that keep
// their bytes: every state comes back through memory and journal, and the
// store keeps and drops the same steps as one that keeps the reversed bytes,
// with fewer bytes in memory and journal.
TEST_F(UndoStoreTest, ChangesUndoneByRepeatingThemKeepTheSameSteps)
{
    struct Case {
        uint64_t budget, memory;
    };
    for (const Case c : {Case{1 << 30, 1 << 30}, Case{20000, 3000}, Case{20000, 0}}) {
        SCOPED_TRACE(testing::Message() << "budget " << c.budget << " memory " << c.memory);
        Make(c.budget, c.memory);
        UndoStore keeping({c.budget, c.memory}, [] { return std::tmpfile(); });
        State kept = state;
        std::vector<State> history{state};
        for (int command = 0; command < 60; ++command) {
            const Run r = RandomRun();
            Bytes& b = r.buffer == UndoBuffer::Edit ? state.edit : state.clip;
            store->Begin(state.counters);
            keeping.Begin(kept.counters);
            if (command % 3 == 0) {
                Bytes& k = r.buffer == UndoBuffer::Edit ? kept.edit : kept.clip;
                store->SaveRepeat(r.buffer, r.at, r.n,
                                  [r](uint8_t* buffer) { std::reverse(buffer + r.at, buffer + r.at + r.n); });
                keeping.Save(r.buffer, r.at, k.data() + r.at, r.n);
                std::reverse(b.begin() + r.at, b.begin() + r.at + r.n);
                std::reverse(k.begin() + r.at, k.begin() + r.at + r.n);
            } else {
                store->Save(r.buffer, r.at, b.data() + r.at, r.n);
                keeping.Save(r.buffer, r.at, b.data() + r.at, r.n);
                for (uint32_t i = 0; i < r.n; ++i) b[r.at + i] = static_cast<uint8_t>(random());
                kept = state;
            }
            store->End(state.counters);
            keeping.End(kept.counters);
            ASSERT_TRUE(state == kept);
            ASSERT_EQ(store->UndoSteps(), keeping.UndoSteps()) << "command " << command;
            ASSERT_EQ(store->BytesKept(), keeping.BytesKept()) << "command " << command;
            ASSERT_LE(store->JournalBytes(), keeping.JournalBytes());
            history.push_back(state);
        }
        const size_t steps = store->UndoSteps();
        for (size_t i = 0; i < steps; ++i) {
            ASSERT_EQ(Undo(), UndoResult::Done);
            ASSERT_TRUE(state == history[history.size() - 2 - i]) << "undo " << i + 1;
        }
        for (size_t i = steps; i > 0; --i) {
            ASSERT_EQ(Redo(), UndoResult::Done);
            ASSERT_TRUE(state == history[history.size() - i]) << "redo to " << i;
        }
        state = history.front();
    }
}

TEST_F(UndoStoreTest, BudgetZeroKeepsNothing)
{
    Make(0, 0);
    const State before = state;
    Command({{UndoBuffer::Edit, 0, 100}});
    EXPECT_EQ(store->UndoSteps(), 0u);
    EXPECT_EQ(Undo(), UndoResult::Nothing);
    EXPECT_FALSE(state == before);
}

}  // namespace
