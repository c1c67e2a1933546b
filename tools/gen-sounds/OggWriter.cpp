/*
 * Encodes interleaved float samples to an Ogg Vorbis file through libvorbis. Three header packets
 * go out first, then the samples in chunks of up to 4096 frames; after each chunk the encoder is
 * drained of finished packets, and the pages these fill are written. Announcing a chunk of zero
 * samples ends the stream, and a last drain and flush push out what remains.
 */
#include "tools/gen-sounds/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <memory>

namespace gen {

namespace {

struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The encoder's five structures, torn down in reverse order.
struct Encoder {
    ogg_stream_state stream{};
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    // Set once dsp, block and stream are initialised; until then the destructor may clear only
    // info and comment.
    bool dsp_ready = false;

    Encoder()
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder()
    {
        if (dsp_ready) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
            ogg_stream_clear(&stream);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

bool WritePages(Encoder& e, std::FILE* file, bool flush)
{
    ogg_page page;
    // pageout gives a page only when enough data has gathered; flush also forces out a part-filled
    // one, as the headers and the end of the stream need.
    while (flush ? ogg_stream_flush(&e.stream, &page) : ogg_stream_pageout(&e.stream, &page)) {
        if (std::fwrite(page.header, 1, page.header_len, file) != std::size_t(page.header_len) ||
            std::fwrite(page.body, 1, page.body_len, file) != std::size_t(page.body_len))
            return false;
    }
    return true;
}

bool Drain(Encoder& e, std::FILE* file)
{
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        // No packet is asked for here: the block goes to the bitrate manager, which hands out the
        // packets below.
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet)) {
            ogg_stream_packetin(&e.stream, &packet);
            if (!WritePages(e, file, false))
                return false;
        }
    }
    return true;
}

} // namespace

bool WriteOggVorbis(const std::string& native_path, const std::vector<float>& samples, int channels, int rate,
                    float quality)
{
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(native_path.c_str(), "wb"));
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", native_path.c_str());
        return false;
    }
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, channels, rate, quality) != 0)
        return false;
    vorbis_comment_add_tag(&e.comment, "ENCODER", "gen-sounds");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, 0x51A4B0);
    e.dsp_ready = true;

    ogg_packet header, header_comment, header_code;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &header_comment, &header_code);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &header_comment);
    ogg_stream_packetin(&e.stream, &header_code);
    // Audio must begin on a fresh page, so the headers are flushed out before any samples go in.
    if (!WritePages(e, file.get(), true))
        return false;

    const std::size_t frames = samples.size() / channels;
    const std::size_t chunk = 4096;
    for (std::size_t start = 0; start < frames; start += chunk) {
        std::size_t n = std::min(chunk, frames - start);
        // The encoder wants one array per channel: in stereo, frame 10 of the second channel comes
        // from samples[21].
        float** buffer = vorbis_analysis_buffer(&e.dsp, int(n));
        for (std::size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = samples[(start + i) * channels + c];
        vorbis_analysis_wrote(&e.dsp, int(n));
        if (!Drain(e, file.get()))
            return false;
    }
    vorbis_analysis_wrote(&e.dsp, 0);
    if (!Drain(e, file.get()) || !WritePages(e, file.get(), true))
        return false;
    // Buffered data may fail to reach the disk only at the close, so its result counts. release()
    // keeps the deleter from closing the file again.
    return std::fclose(file.release()) == 0;
}

} // namespace gen
