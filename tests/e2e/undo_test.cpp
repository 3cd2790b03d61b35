// Undo and redo through the real executable, headless: a noise sound is
// recorded, a command of each kind runs, and Ctrl+Z must give back the edit
// buffer, VOClast and the clip buffer byte for byte as they were before it,
// Ctrl+Y those after it; ten steps in a row, a budget that drops the oldest,
// a step too large to keep, and undo switched off.
#include <string>
#include <vector>

#include "tests/e2e/file_dialog_steps.h"
#include "tests/e2e/record_fixture.h"

namespace e2e {
namespace {

using Bytes = std::vector<uint8_t>;

const std::string JournalName = "SONDAXUN.$$$";

// Drags the marked area from column x0 to column x1 (100 bytes a column).
std::string Mark(int x0, int x1)
{
    return "move " + std::to_string(x0) + " 100\ndown left\nmove " + std::to_string(x1) + " 100\nup left\n";
}

const std::string KeyOk = "move 320 180\nkey Enter\n";
// The scope dialog opens with the choice made last.
const std::string ChooseAll = "click 310 104\n";
const std::string ChooseArea = "click 310 120\n";
const std::string CopyToBuffer = "click 500 330\nclick 150 56\n";  // Tools, row 3

// Noise recorded into [0, 40000); 1000 bytes of it copied to the clip
// buffer, and [20000, 23000) marked.
const std::string Record = Mark(0, 400) + "key Tab\n";
const std::string CopyAndMark = Mark(50, 60) + CopyToBuffer + Mark(200, 230);
const std::string Prepared = Record + CopyAndMark;

Bytes Noise(size_t n)
{
    Bytes b(n);
    uint32_t x = 12345;
    for (uint8_t& v : b) {
        x = x * 1103515245 + 12345;
        v = static_cast<uint8_t>(x >> 16);
    }
    return b;
}

// The state a step may change, as the dumps show it.
struct Snapshot {
    Bytes buffer, clip;
    Dump dump;
};

class Undo : public RecordRun {
protected:
    void SetUp() override
    {
        RecordRun::SetUp();
        Configure("");
        write_wav("in.wav", Noise(300000), 10000, 1);
    }

    void Configure(const std::string& extra)
    {
        write("SONDAX.INI",
              "EditSize=64000\nBufferSize=20000\nDrive=c:\nINSoundCard=SoundBlasterPro\n"
              "OUTSoundCard=SoundBlasterPro\nSB-DMAChannel=1\nSampleRate=10000\nRec-Filter=off\n"
              "InputTransfer=DMA\nOutputTransfer=CPU\n"
                  + extra);
    }

    Outcome Run(const std::string& steps) { return run_script(steps, "--audio-in in.wav"); }

    static std::string Take(const std::string& name)
    {
        return "dump-buffer " + name + ".bin\ndump-clip " + name + ".clip\ndump " + name + ".txt\n";
    }
    Snapshot Taken(const std::string& name) const
    {
        return {bytes(name + ".bin"), bytes(name + ".clip"), dump(name + ".txt")};
    }
    uint32_t Field(const Snapshot& s, const std::string& name) const { return number(s.dump, name); }

    // Buffer, clip, VOClast, BUFletzte, rate, stereo flag and file names alike.
    void ExpectSame(const Snapshot& a, const Snapshot& b, const std::string& what) const
    {
        EXPECT_TRUE(a.buffer == b.buffer) << what << ": edit buffer";
        EXPECT_TRUE(a.clip == b.clip) << what << ": clip buffer";
        for (const char* field : {"VOClast", "BUFletzte", "PlaySpeed", "Stereo"}) {
            EXPECT_EQ(Field(a, field), Field(b, field)) << what << ": " << field;
        }
        for (const char* field : {"FileName", "LastFile"}) {
            EXPECT_EQ(a.dump.at(field), b.dump.at(field)) << what << ": " << field;
        }
    }
};

TEST_F(Undo, EachKindOfCommandComesBackAndGoesForwardAgain)
{
    // A stereo file at another rate, so that undoing the load puts both back.
    write_wav("LOADME.WAV", Noise(6000), 8000, 2);
    struct Case {
        const char* name;
        std::string steps;
    };
    const Case cases[] = {
        {"record", Mark(300, 450) + "key Tab\n"},
        {"load", LoadSteps(folder, "LOADME.WAV", RangeChoice::All)},
        {"cut", "key F6\n"},
        {"cut to buffer", "key shift+F6\n"},
        {"insert", "key F7\n"},
        {"mix", "key shift+F7\n"},
        {"erase", "key l\n" + KeyOk},
        {"reverse on Area", "key r\n" + KeyOk},
        {"fade in on All", "key E\n" + ChooseAll + KeyOk},
        {"echo", "key 1\nclick 320 180\n" + KeyOk},
        {"slow down", "key F11\n" + KeyOk},
        {"speed up", "key F12\n" + KeyOk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = Run(Prepared + Take("before") + c.steps + Take("after") + "key ctrl+z\n" + Take("undone")
                              + "key ctrl+y\n" + Take("redone"));
        ASSERT_EQ(o.code, 0) << o.err;
        const Snapshot before = Taken("before"), after = Taken("after");
        const Snapshot undone = Taken("undone"), redone = Taken("redone");
        ASSERT_TRUE(after.buffer != before.buffer || after.clip != before.clip) << "the command changed something";
        if (std::string(c.name) == "load") {
            EXPECT_NE(Field(after, "PlaySpeed"), Field(before, "PlaySpeed"));
            EXPECT_NE(Field(after, "Stereo"), Field(before, "Stereo"));
            EXPECT_EQ(after.dump.at("FileName"), "LOADME.WAV");
            EXPECT_EQ(after.dump.at("LastFile"), "LOADME.WAV");
        }
        ExpectSame(undone, before, "undone");
        ExpectSame(redone, after, "redone");
        EXPECT_EQ(Field(after, "Undo.steps"), Field(before, "Undo.steps") + 1);
        EXPECT_EQ(Field(undone, "Redo.steps"), 1u);
        EXPECT_EQ(Field(redone, "Redo.steps"), 0u);
        for (const char* mark : {"Auss0", "Auss1", "ZoomNr"}) {
            EXPECT_EQ(Field(undone, mark), Field(after, mark)) << mark << " stays";
        }
        EXPECT_FALSE(exists(JournalName)) << "removed at exit";
    }
}

// Ten commands, then ten Ctrl+Z (and one more for the copy before them) and
// eleven Ctrl+Y: every state between comes back in turn; the older steps
// spill into the journal on the way.
TEST_F(Undo, TenStepsBackAndForward)
{
    Configure("UndoSize=1000000\n");
    const std::string commands[10] = {
        "key F6\n",
        "key r\n" + KeyOk,
        "key F7\n",
        "key shift+F7\n",
        "key l\n" + KeyOk,
        "key E\n" + ChooseAll + KeyOk,
        "key 1\n" + ChooseArea + "click 320 180\n" + KeyOk,
        "key F11\n" + ChooseArea + KeyOk,
        "key F12\n" + ChooseArea + KeyOk,
        "key shift+F6\n",
    };
    std::string script = Prepared;
    for (int i = 0; i < 10; ++i) script += Take("s" + std::to_string(i)) + commands[i];
    script += Take("s10");
    for (int i = 1; i <= 10; ++i) script += "key ctrl+z\n" + Take("u" + std::to_string(i));
    script += "key ctrl+z\n" + Take("u11");
    for (int i = 0; i <= 10; ++i) script += "key ctrl+y\n" + Take("r" + std::to_string(i));
    const Outcome o = Run(script);
    ASSERT_EQ(o.code, 0) << o.err;
    std::vector<Snapshot> states;
    for (int i = 0; i <= 10; ++i) states.push_back(Taken("s" + std::to_string(i)));
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(states[i].buffer == states[i + 1].buffer && states[i].clip == states[i + 1].clip)
            << "command " << i << " changed something";
    }
    EXPECT_EQ(Field(states[10], "Undo.steps"), 12u) << "recording, copy and the ten";
    for (int i = 1; i <= 10; ++i) {
        ExpectSame(Taken("u" + std::to_string(i)), states[10 - i], "undo " + std::to_string(i));
    }
    for (int i = 0; i <= 10; ++i) ExpectSame(Taken("r" + std::to_string(i)), states[i], "redo to " + std::to_string(i));
    EXPECT_EQ(Field(Taken("u10"), "Undo.steps"), 2u);
    EXPECT_EQ(Field(Taken("u10"), "Redo.steps"), 10u);
    EXPECT_EQ(Field(Taken("u11"), "BUFletzte"), 0u) << "the eleventh undoes the copy";
    EXPECT_TRUE(Taken("u11").buffer == Taken("u10").buffer);
    EXPECT_FALSE(exists(JournalName));
}

// A budget of 60000 bytes: eight sign flips of 3001 bytes push the
// recording's 40000 out; undoing everything then stops at the recorded sound.
TEST_F(Undo, FullBudgetDropsTheOldestStep)
{
    Configure("UndoSize=60000\n");
    std::string script = Record + Take("recorded") + CopyAndMark + Take("set");
    for (int i = 0; i < 8; ++i) script += Mark(100 + 30 * i, 130 + 30 * i) + "key c\n" + KeyOk;
    script += Take("flipped");
    for (int i = 0; i < 10; ++i) script += "key ctrl+z\n";
    const Outcome o = Run(script + Take("undone"));
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(Field(Taken("set"), "Undo.steps"), 2u);
    EXPECT_EQ(Field(Taken("flipped"), "Undo.steps"), 9u) << "the recording went";
    const Snapshot recorded = Taken("recorded"), undone = Taken("undone");
    EXPECT_TRUE(undone.buffer == recorded.buffer) << "back to the recorded sound, not before it";
    EXPECT_EQ(Field(undone, "VOClast"), Field(recorded, "VOClast"));
    EXPECT_EQ(Field(undone, "Undo.steps"), 0u);
}

// A budget below the recording: the recording is not kept; a flip after it
// is undone, the next Ctrl+Z shows the message and changes nothing, the one
// after that does nothing at all.
TEST_F(Undo, StepLargerThanTheBudgetIsReportedOnce)
{
    Configure("UndoSize=30000\n");
    const Outcome o = Run(Record + Take("recorded") + Mark(100, 130) + "key c\n" + KeyOk + "key ctrl+z\n"
                          + Take("flipundone") + "screenshot plain.png\nkey ctrl+z\n" + Take("told")
                          + "screenshot told.png\nkey ctrl+z\n" + "screenshot again.png\n");
    ASSERT_EQ(o.code, 0) << o.err;
    const Snapshot recorded = Taken("recorded");
    EXPECT_EQ(Field(recorded, "Undo.steps"), 0u);
    ExpectSame(Taken("flipundone"), recorded, "flip undone");
    ExpectSame(Taken("told"), recorded, "message");
    int w = 0, h = 0;
    const std::vector<uint32_t> plain = screenshot("plain.png", w, h), told = screenshot("told.png", w, h);
    const std::vector<uint32_t> again = screenshot("again.png", w, h);
    ASSERT_EQ(plain.size(), 640u * 480u);
    int boxChanged = 0, elsewhereChanged = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool inBox = x >= 376 && x <= 620 && y >= 213 && y <= 250;
            const bool differs = plain[y * 640 + x] != told[y * 640 + x];
            (inBox ? boxChanged : elsewhereChanged) += differs ? 1 : 0;
        }
    }
    EXPECT_GT(boxChanged, 1000) << "the status box";
    EXPECT_EQ(elsewhereChanged, 0);
    EXPECT_EQ(again, told) << "the third Ctrl+Z does nothing";
}

TEST_F(Undo, UndoSizeZeroSwitchesItOff)
{
    Configure("UndoSize=0\n");
    write(JournalName, "left by a run that did not end");
    const Outcome o = Run(Prepared + "key r\n" + KeyOk + Take("after") + "key ctrl+z\n" + Take("undone")
                          + "key ctrl+y\n" + Take("redone"));
    ASSERT_EQ(o.code, 0) << o.err;
    const Snapshot after = Taken("after");
    EXPECT_EQ(Field(after, "UndoSize"), 0u);
    EXPECT_EQ(Field(after, "Undo.steps"), 0u);
    ExpectSame(Taken("undone"), after, "Ctrl+Z");
    ExpectSame(Taken("redone"), after, "Ctrl+Y");
    EXPECT_FALSE(exists(JournalName)) << "a stale journal is removed";
}

}  // namespace
}  // namespace e2e
