#include "tests/fuzz/seeds.h"

std::vector<Bytes> VocSeeds()
{
    Bytes short_length = Voc({Type9(44100, 16, 2, 4, Ramp(64))});
    short_length[27] -= 8;  // the known writer's type 9 length
    return {
        Voc({Type1(131, Ramp(200))}),
        Voc({Type8(59731, 1), VocBlock(5, Bytes(7, 'x')), Type1(0x10, Ramp(100))}),
        Voc({Type1(131, Ramp(50)), SilenceBlock(300), VocBlock(2, Ramp(40)), VocBlock(6, {3, 0}), VocBlock(7, {})}),
        Voc({VocBlock(4, {1, 0}), Type9(2000, 8, 1, 0, Ramp(80)), VocBlock(2, Ramp(9))}),
        Voc({Type9(22050, 16, 1, 4, Ramp(120)), VocBlock(2, Ramp(30))}),
        short_length,
        Voc({Type1(131, Ramp(5000))}, false),
        Ramp(700),  // raw
    };
}

std::vector<Bytes> WavSeeds()
{
    return {
        Wav(1, 8000, 8, Ramp(300)),
        Wav(2, 22050, 16, Ramp(400)),
        Wav(1, 44100, 24, Ramp(300)),
        Wav(2, 96000, 32, Ramp(256)),
        Wav(1, 48000, 32, Ramp(256), 3),
        Riff("WAVE", {ExtensibleFormatChunk(1, 2, 44100, 16), Chunk("data", Ramp(200))}),
        Riff("WAVE", {Chunk("LIST", Bytes(13, 'i')), FormatChunk(1, 1, 11025, 8), Chunk("fact", Bytes(4, 0)),
                      Chunk("data", Ramp(5000))}),
    };
}
