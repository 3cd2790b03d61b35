// Undo with a full disk, through the real executable: drive C: is a tmpfs of
// 64 KiB, mounted in a mount namespace of the run's own, that holds the
// settings and the panel picture with a few pages to spare, so the undo
// journal cannot take a step. The command must still run, its step is
// dropped with the undo message, and the sound, the clip buffer and later
// steps come out as with room on the disk.
#include <string>
#include <vector>

#include "tests/e2e/record_fixture.h"

namespace e2e {
namespace {

using Bytes = std::vector<uint8_t>;

// Drags the marked area from column x0 to column x1 (100 bytes a column).
std::string Mark(int x0, int x1)
{
    return "move " + std::to_string(x0) + " 100\ndown left\nmove " + std::to_string(x1) + " 100\nup left\n";
}

std::string Take(const std::string& name)
{
    return "dump-buffer " + name + ".bin\ndump-clip " + name + ".clip\ndump " + name + ".txt\nscreenshot " + name
        + ".png\n";
}

// C: in its own mount namespace; the settings and the picture are copied in.
const std::string MountFullDisk
    = "unshare --mount sh -c 'mount -t tmpfs -o size=64k sondax-c c && cp SONDAX.INI sondax.000 c/ && exec \"$@\"' sh";

class UndoFullDisk : public RecordRun {
protected:
    void SetUp() override
    {
        RecordRun::SetUp();
        // The memory part of undo is the edit buffer's 64000 bytes: a cut to
        // the buffer of 30000 bytes out of a 40000-byte sound keeps 70000
        // and must move some of them to the journal.
        write("SONDAX.INI",
              "EditSize=64000\nBufferSize=30000\nDrive=c:\nINSoundCard=SoundBlasterPro\n"
              "OUTSoundCard=SoundBlasterPro\nSB-DMAChannel=1\nSampleRate=10000\nRec-Filter=off\n"
              "InputTransfer=DMA\nOutputTransfer=CPU\n");
        Bytes noise(300000);
        uint32_t x = 12345;
        for (uint8_t& v : noise) v = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 16);
        write_wav("in.wav", noise, 10000, 1);
        std::filesystem::create_directory(folder / "c");
    }

    bool CanMount()
    {
        const int status = std::system(("cd '" + folder.string()
                                        + "' && unshare --mount sh -c 'mount -t tmpfs -o size=64k sondax-c c' "
                                          ">/dev/null 2>&1")
                                           .c_str());
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    uint32_t Field(const std::string& name, const std::string& field) const
    {
        return number(dump(name + ".txt"), field);
    }
};

TEST_F(UndoFullDisk, CommandRunsAndItsStepIsDroppedWithTheMessage)
{
    if (!CanMount())
        GTEST_SKIP() << "no tmpfs can be mounted in a mount namespace here (needs root or user namespaces)";
    const std::string script = Mark(0, 400) + "key Tab\n" + Mark(0, 300) + Take("before") + "key shift+F6\n"
        + Take("after") + "key ctrl+z\n" + Take("told") + "key ctrl+z\n" + Take("again") + Mark(10, 20)
        + "key c\nmove 320 180\nkey Enter\n" + Take("flipped") + "key ctrl+z\n" + Take("flipundone");
    write("script.txt", script);
    const Outcome o = run(
        "--headless --script script.txt --audio-in in.wav --drive C='" + (folder / "c").string() + "'", MountFullDisk);
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_TRUE(ends_with(o.out, Farewell));

    // The cut to the buffer ran: the area is in the clip buffer, the rest
    // moved down.
    const Bytes before = bytes("before.bin"), after = bytes("after.bin");
    ASSERT_EQ(before.size(), 40000u);
    EXPECT_TRUE(after == Bytes(before.begin() + 30000, before.end()));
    EXPECT_TRUE(bytes("after.clip") == Bytes(before.begin(), before.begin() + 30000));
    EXPECT_EQ(Field("after", "VOClast"), 10000u);
    EXPECT_EQ(Field("after", "BUFletzte"), 30000u);
    EXPECT_EQ(Field("after", "Undo.steps"), 0u) << "the step and the older ones it would undo onto are gone";

    // Ctrl+Z says so in the status box and changes nothing; the next one
    // does nothing at all.
    EXPECT_TRUE(bytes("told.bin") == after);
    EXPECT_TRUE(bytes("told.clip") == bytes("after.clip"));
    EXPECT_EQ(Field("told", "VOClast"), 10000u);
    int w = 0, h = 0;
    const std::vector<uint32_t> shown = screenshot("after.png", w, h), told = screenshot("told.png", w, h);
    ASSERT_EQ(shown.size(), 640u * 480u);
    int boxChanged = 0, elsewhereChanged = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const bool inBox = x >= 376 && x <= 620 && y >= 213 && y <= 250;
            (inBox ? boxChanged : elsewhereChanged) += shown[y * 640 + x] != told[y * 640 + x] ? 1 : 0;
        }
    }
    EXPECT_GT(boxChanged, 1000) << "the undo message";
    EXPECT_EQ(elsewhereChanged, 0);
    EXPECT_EQ(screenshot("again.png", w, h), told);

    // A later step small enough for memory is taken and undone as ever.
    const Bytes flipped = bytes("flipped.bin");
    ASSERT_EQ(flipped.size(), after.size());
    for (size_t i = 0; i < flipped.size(); ++i) {
        const bool inArea = i >= 1000 && i < 2000;
        ASSERT_EQ(flipped[i], inArea ? after[i] ^ 0x80 : after[i]) << "byte " << i;
    }
    EXPECT_EQ(Field("flipped", "Undo.steps"), 1u);
    EXPECT_TRUE(bytes("flipundone.bin") == after);
    EXPECT_TRUE(bytes("flipundone.clip") == bytes("after.clip"));
}

}  // namespace
}  // namespace e2e
