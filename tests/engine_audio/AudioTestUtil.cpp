/*
 * Builds complete sound files in memory from one 440 Hz tone. MakeWav works out the data size
 * first, allocates the whole file and fills it front to back through Writer. MakeOgg runs the
 * libvorbis encoder and appends each finished Ogg page to a growing buffer: three header packets
 * first, then the audio. Both turn seconds into a rounded number of frames and take their samples
 * from Tone, so the two formats carry the same sound.
 */
#include "AudioTestUtil.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace audiotest {

namespace {
// Writes little-endian fields into a buffer sized up front.
struct Writer {
    std::vector<std::uint8_t>& out;
    // Next byte to write. Byte does no bounds check, so `out` must already have its final size.
    std::size_t at = 0;
    void Byte(unsigned v) { out[at++] = static_cast<std::uint8_t>(v & 0xff); }
    // The comma operator runs left to right, so the low byte goes first: 0x1234 is stored as 34
    // 12.
    void U16(unsigned v) { Byte(v), Byte(v >> 8); }
    void U32(unsigned v) { U16(v & 0xffff), U16(v >> 16); }
    void Tag(const char* tag) {
        for (int i = 0; i < 4; ++i) Byte(static_cast<unsigned char>(tag[i]));
    }
};
double Tone(int i, int rate) {
    // The product starts with a double, so `i / rate` is not cut to an integer. Half amplitude
    // keeps the peaks away from clipping.
    return 0.5 * std::sin(2 * std::numbers::pi * 440.0 * i / rate);
}
}  // namespace

std::vector<std::uint8_t> MakeWav(int rate, int channels, int bits, double seconds) {
    const int frames = static_cast<int>(std::lround(rate * seconds));
    const unsigned bytesPerSample = static_cast<unsigned>(bits / 8);
    const unsigned dataSize = static_cast<unsigned>(frames * channels) * bytesPerSample;
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the data
    // chunk's tag and size.
    std::vector<std::uint8_t> out(44 + dataSize);
    Writer w{out};
    w.Tag("RIFF");
    // The RIFF size leaves out its own tag and size field, so it is 44 - 8 plus the data.
    w.U32(36 + dataSize);
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(16);
    w.U16(1);  // PCM
    w.U16(static_cast<unsigned>(channels));
    w.U32(static_cast<unsigned>(rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
    w.U32(static_cast<unsigned>(rate * channels) * bytesPerSample);
    w.U16(static_cast<unsigned>(channels) * bytesPerSample);
    w.U16(static_cast<unsigned>(bits));
    w.Tag("data");
    w.U32(dataSize);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const double v = Tone(i, rate);
            if (bits == 8) {
                // 8-bit WAV samples are unsigned around 128, so a peak of 0.5 becomes 128 + 64 =
                // 192.
                w.Byte(static_cast<unsigned>(128 + std::lround(v * 127)));
            } else {
                // Going through uint16_t keeps the two's complement bits of negative samples: -1
                // is written as FF FF.
                w.U16(static_cast<unsigned>(static_cast<std::uint16_t>(std::lround(v * 32767))));
            }
        }
    }
    return out;
}

std::vector<std::uint8_t> MakeOgg(int rate, double seconds) {
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.4f) != 0) std::abort();
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_page page;
    ogg_packet packet;
    // A page points into memory owned by the stream, so it is copied out before the stream is used
    // again.
    auto writePage = [&] {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    // A Vorbis stream must open with these three packets in this order. Flushing after them makes
    // the audio start on a fresh page.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0) writePage();

    const int frames = static_cast<int>(std::lround(rate * seconds));
    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int i = 0; i < frames; ++i) buffer[0][i] = static_cast<float>(Tone(i, rate));
    vorbis_analysis_wrote(&dsp, frames);
    // A count of zero marks the end of the input. Without it the encoder would keep waiting for
    // more samples and the last blocks would not come out.
    vorbis_analysis_wrote(&dsp, 0);
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        // One block may yield no packet or several, so the packets are drained before the next
        // block is taken.
        while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page) != 0) writePage();
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0) writePage();
    // Torn down from the users to what they use: the block and the encoder state go before the
    // info they were set up with.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace audiotest
