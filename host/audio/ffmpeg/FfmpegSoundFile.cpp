// Sound files through FFmpeg: libavformat finds the audio stream (from a path or from memory through a
// custom I/O context), libavcodec decodes it and libswresample converts it to packed signed 16-bit.
#include "host/audio/SoundFileDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace host::audio {
namespace {

// Sorts a codec id into linear PCM or not, and openSource() uses the result as that yes or no.
// Both flags are cleared first, so an id outside the lists returns null with both false. The 8-bit
// formats have no byte order and share the case that leaves bigEndian false.
const char* pcmDescription(AVCodecID id, bool& isFloat, bool& bigEndian) {
    isFloat = false;
    bigEndian = false;
    switch (id) {
    case AV_CODEC_ID_PCM_U8:
    case AV_CODEC_ID_PCM_S8:
    case AV_CODEC_ID_PCM_S16LE:
    case AV_CODEC_ID_PCM_U16LE:
    case AV_CODEC_ID_PCM_S24LE:
    case AV_CODEC_ID_PCM_U24LE:
    case AV_CODEC_ID_PCM_S32LE:
    case AV_CODEC_ID_PCM_U32LE:
    case AV_CODEC_ID_PCM_S64LE:
        return "integer";
    case AV_CODEC_ID_PCM_S16BE:
    case AV_CODEC_ID_PCM_U16BE:
    case AV_CODEC_ID_PCM_S24BE:
    case AV_CODEC_ID_PCM_U24BE:
    case AV_CODEC_ID_PCM_S32BE:
    case AV_CODEC_ID_PCM_U32BE:
    case AV_CODEC_ID_PCM_S64BE:
        bigEndian = true;
        return "integer";
    case AV_CODEC_ID_PCM_F32LE:
    case AV_CODEC_ID_PCM_F64LE:
        isFloat = true;
        return "float";
    case AV_CODEC_ID_PCM_F32BE:
    case AV_CODEC_ID_PCM_F64BE:
        isFloat = true;
        bigEndian = true;
        return "float";
    default:
        return nullptr;
    }
}

// The log level belongs to the whole process, so it is changed once, and only downwards: a host
// that already chose something quieter than errors keeps its setting.
void quietenFfmpegOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (av_log_get_level() > AV_LOG_ERROR) av_log_set_level(AV_LOG_ERROR);
    });
}

// One opened file, used in one of two ways until the next rewind: readAllBytes() takes the stored
// packets, or the readFrames16() family decodes them. For decoding, decodeMore() pulls a frame out
// of libavcodec, convertFrame() appends it to pending_ as 16-bit samples, and readFrames16()
// copies from there. With a memory source the I/O context keeps a pointer to this object, so it
// must stay at one address while open.
class FfmpegSoundFile final : public SoundFile {
public:
    FfmpegSoundFile(SoundFileLimits limits, std::string path, std::vector<uint8_t> bytes, std::string nameHint,
                    bool fromMemory)
        : limits_(limits), path_(std::move(path)), mem_(std::move(bytes)), nameHint_(std::move(nameHint)),
          fromMemory_(fromMemory) {}
    ~FfmpegSoundFile() override { close(); }

    bool openSource(std::string* why);

    const SoundFileFormat& format() const override { return format_; }
    bool readAllBytes(std::vector<uint8_t>& out, std::string* why) override;
    size_t readFrames16(int16_t* out, size_t frames) override;
    bool readAllFrames16(std::vector<int16_t>& out, std::string* why) override;
    bool rewind() override;
    bool seek(double seconds) override;
    bool failed() const override { return failed_; }

private:
    static int readPacket(void* opaque, uint8_t* buf, int size);
    static int64_t seekMemory(void* opaque, int64_t offset, int whence);
    void close();
    bool startsWithRifx() const;
    bool openDecoder(std::string* why);
    bool decodeMore();
    bool convertFrame(AVFrame* frame);

    SoundFileLimits limits_;
    std::string path_;
    std::vector<uint8_t> mem_;
    std::string nameHint_;
    bool fromMemory_;
    size_t memPos_ = 0;

    AVFormatContext* fmt_ = nullptr;
    // Set for memory sources alone; for a path, libavformat makes and frees its own I/O context.
    AVIOContext* avio_ = nullptr;
    AVCodecContext* dec_ = nullptr;
    SwrContext* swr_ = nullptr;
    AVPacket* pkt_ = nullptr;
    AVFrame* frame_ = nullptr;
    int stream_ = -1;
    SoundFileFormat format_;

    // swresample's input as last configured
    int swrInRate_ = 0;
    // -1 is FFmpeg's "no format", which matches no real frame, so the first frame sets the
    // converter up.
    int swrInFormat_ = -1;
    AVChannelLayout swrInLayout_{};

    // Converted samples not yet handed out, interleaved. pendingPos_ counts samples, not frames,
    // and moves in whole frames, so it stays a multiple of the channel count.
    std::vector<int16_t> pending_;
    size_t pendingPos_ = 0;
    // Output bytes converted since the last rewind, including frames dropped to reach a seek
    // position. convertFrame() holds it to maxDecodedBytes.
    size_t decodedBytes_ = 0;
    // The output frame a seek asked for, while earlier frames still have to be dropped; -1 when no
    // trimming is under way.
    int64_t seekTargetFrame_ = -1;
    // The decoder has been told that no more packets follow and is giving up its last frames.
    bool sentFlush_ = false;
    bool eof_ = false;
    // Sticky: close() leaves it set, and rewind() is what clears it.
    bool failed_ = false;
    // The packets went to readAllBytes(), so the decoding calls refuse until a rewind reads the
    // file afresh.
    bool consumedRaw_ = false;
};

// libavformat's read callback for memory sources. The end must be reported as AVERROR_EOF, since a
// custom reader may not return 0 for it. A short read is fine: with 100 bytes left and 4096 asked
// for, it returns 100.
int FfmpegSoundFile::readPacket(void* opaque, uint8_t* buf, int size) {
    auto* self = static_cast<FfmpegSoundFile*>(opaque);
    size_t left = self->mem_.size() - self->memPos_;
    if (left == 0) return AVERROR_EOF;
    size_t n = std::min(left, static_cast<size_t>(size));
    std::memcpy(buf, self->mem_.data() + self->memPos_, n);
    self->memPos_ += n;
    return static_cast<int>(n);
}

// libavformat's seek callback for memory sources. AVSEEK_SIZE asks for the total size and must not
// move the position; AVSEEK_FORCE is a hint bit, masked off so that the switch sees the plain
// mode. A position equal to the size is accepted, and the next read there reports the end. A
// refused seek leaves memPos_ as it was.
int64_t FfmpegSoundFile::seekMemory(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<FfmpegSoundFile*>(opaque);
    const int64_t size = static_cast<int64_t>(self->mem_.size());
    whence &= ~AVSEEK_FORCE;
    int64_t pos;
    switch (whence) {
    case AVSEEK_SIZE: return size;
    case SEEK_SET: pos = offset; break;
    case SEEK_CUR: pos = static_cast<int64_t>(self->memPos_) + offset; break;
    case SEEK_END: pos = size + offset; break;
    default: return AVERROR(EINVAL);
    }
    if (pos < 0 || pos > size) return AVERROR(EINVAL);
    self->memPos_ = static_cast<size_t>(pos);
    return pos;
}

// Returns the object to its unopened state. It can run at any stage of a half-finished open and
// more than once, because the FFmpeg free calls accept null and reset the pointer. failed_,
// format_, decodedBytes_ and seekTargetFrame_ are left alone; rewind() deals with those.
void FfmpegSoundFile::close() {
    swr_free(&swr_);
    av_channel_layout_uninit(&swrInLayout_);
    swrInRate_ = 0;
    swrInFormat_ = -1;
    avcodec_free_context(&dec_);
    av_packet_free(&pkt_);
    av_frame_free(&frame_);
    avformat_close_input(&fmt_);
    // AVFMT_FLAG_CUSTOM_IO makes avformat_close_input() leave our I/O context alone, so it is
    // freed here, after the format context that used it. The buffer is freed through avio_->buffer
    // because libavformat may have swapped the one first allocated.
    if (avio_) {
        av_freep(&avio_->buffer);
        avio_context_free(&avio_);
    }
    stream_ = -1;
    memPos_ = 0;
    pending_.clear();
    pendingPos_ = 0;
    sentFlush_ = false;
    eof_ = false;
    consumedRaw_ = false;
}

// Looks at the first four bytes without disturbing the demuxer: a path is opened a second time,
// and memory is read directly, leaving memPos_ untouched. A source that is too short or cannot be
// opened counts as not RIFX.
bool FfmpegSoundFile::startsWithRifx() const {
    char magic[4] = {0, 0, 0, 0};
    if (fromMemory_) {
        if (mem_.size() < 4) return false;
        std::memcpy(magic, mem_.data(), 4);
    } else {
        std::FILE* f = std::fopen(path_.c_str(), "rb");
        if (!f) return false;
        size_t n = std::fread(magic, 1, 4, f);
        std::fclose(f);
        if (n != 4) return false;
    }
    return std::memcmp(magic, "RIFX", 4) == 0;
}

// Opens the container, picks the audio stream and fills format_; the decoder waits for
// openDecoder(), so that readAllBytes() can still take the packets. Nothing may be open on entry,
// which is why rewind() closes first. Each failure goes through fail(), which releases whatever
// had been made by then.
bool FfmpegSoundFile::openSource(std::string* why) {
    auto fail = [&](const std::string& reason) {
        if (why) *why = reason;
        close();
        return false;
    };
    quietenFfmpegOnce();
    int rc;
    if (fromMemory_) {
        if (mem_.empty()) return fail("no bytes");
        const int bufSize = 4096;
        auto* buffer = static_cast<uint8_t*>(av_malloc(bufSize));
        if (!buffer) return fail("out of memory");
        avio_ = avio_alloc_context(buffer, bufSize, 0, this, &readPacket, nullptr, &seekMemory);
        if (!avio_) {
            // The I/O context owns the buffer only once it exists; until then close() cannot reach
            // it, so it is freed by hand.
            av_free(buffer);
            return fail("out of memory");
        }
        fmt_ = avformat_alloc_context();
        if (!fmt_) return fail("out of memory");
        fmt_->pb = avio_;
        fmt_->flags |= AVFMT_FLAG_CUSTOM_IO;
        rc = avformat_open_input(&fmt_, nameHint_.c_str(), nullptr, nullptr);
    } else {
        rc = avformat_open_input(&fmt_, path_.c_str(), nullptr, nullptr);
    }
    if (rc < 0) {
        fmt_ = nullptr;  // freed by avformat_open_input
        return fail(fromMemory_ ? "not a readable sound file" : "cannot open or recognise the file");
    }
    if (avformat_find_stream_info(fmt_, nullptr) < 0) return fail("no stream information");
    stream_ = av_find_best_stream(fmt_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (stream_ < 0) return fail("no audio stream");
    const AVStream* st = fmt_->streams[stream_];
    const AVCodecParameters* par = st->codecpar;

    SoundFileFormat f;
    f.channels = par->ch_layout.nb_channels;
    f.sampleRate = par->sample_rate;
    // Besides the upper limit this rules out zero channels, which later code relies on:
    // readFrames16() divides by the channel count.
    if (f.channels <= 0 || f.channels > limits_.maxChannels)
        return fail("unsupported channel count " + std::to_string(f.channels));
    if (f.sampleRate <= 0 || f.sampleRate > limits_.maxSampleRate)
        return fail("unsupported sample rate " + std::to_string(f.sampleRate));
    bool isFloat = false, bigEndian = false;
    if (pcmDescription(par->codec_id, isFloat, bigEndian)) {
        f.linearPcm = true;
        f.floatSamples = isFloat;
        f.bigEndian = bigEndian;
        f.bitsPerChannel = av_get_bits_per_sample(par->codec_id);
        // FFmpeg reads a big-endian RIFX wave file as if it were little-endian: the magic tells.
        if (std::strcmp(fmt_->iformat->name, "wav") == 0 && startsWithRifx()) f.bigEndian = true;
    }
    // The stream's own duration is preferred and counts in its time base: 441000 units of 1/44100
    // s give 10 s. The container's duration counts in microseconds, so 10000000 gives the same 10
    // s. With neither, the duration stays 0.
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        f.durationSeconds = static_cast<double>(st->duration) * av_q2d(st->time_base);
    else if (fmt_->duration != AV_NOPTS_VALUE && fmt_->duration > 0)
        f.durationSeconds = static_cast<double>(fmt_->duration) / AV_TIME_BASE;
    // Stored only after the checks above, so a refused file leaves the previous format_ in place.
    format_ = f;
    pkt_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!pkt_ || !frame_) return fail("out of memory");
    return true;
}

// Opens the decoder on first need; a non-null dec_ means it is open and ready. A failure here also
// sets failed_, so later calls stop at once instead of trying again.
bool FfmpegSoundFile::openDecoder(std::string* why) {
    // After a failure only a rewind (which reopens the file) makes the file readable again.
    if (failed_) {
        if (why) *why = "the audio does not decode";
        return false;
    }
    if (dec_) return true;
    // A context that did not open is freed at once: flushing or reading one crashes libavcodec.
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        avcodec_free_context(&dec_);
        failed_ = true;
        return false;
    };
    const AVCodecParameters* par = fmt_->streams[stream_]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) return fail("no decoder for the audio codec");
    dec_ = avcodec_alloc_context3(codec);
    if (!dec_ || avcodec_parameters_to_context(dec_, par) < 0) return fail("decoder set-up failed");
    // Packets carry timestamps in the stream's time base; the decoder needs that unit to give
    // frames the times convertFrame() trims by.
    dec_->pkt_timebase = fmt_->streams[stream_]->time_base;
    if (avcodec_open2(dec_, codec, nullptr) < 0) return fail("decoder did not open");
    return true;
}

// Joins the payloads of the audio stream's packets, skipping other streams. It works once per open
// and only before a decoder exists, because decoding takes packets from the same demuxer and the
// bytes would then lack their beginning.
bool FfmpegSoundFile::readAllBytes(std::vector<uint8_t>& out, std::string* why) {
    out.clear();
    if (!fmt_ || failed_) {
        if (why) *why = "file is not open";
        return false;
    }
    if (!format_.linearPcm) {
        if (why) *why = "not linear PCM";
        return false;
    }
    if (consumedRaw_ || dec_) {
        if (why) *why = "audio already read";
        return false;
    }
    // Set before the first packet is taken, so that a failure part-way also keeps the decoding
    // calls from starting in the middle of the audio.
    consumedRaw_ = true;
    for (;;) {
        int rc = av_read_frame(fmt_, pkt_);
        if (rc < 0) break;  // end of file; a torn tail keeps what was read
        if (pkt_->stream_index == stream_ && pkt_->size > 0) {
            // Checked before the packet is appended, so out never grows past the limit; on excess
            // the caller gets an empty vector rather than a cut one.
            if (out.size() + static_cast<size_t>(pkt_->size) > limits_.maxDecodedBytes) {
                av_packet_unref(pkt_);
                out.clear();
                if (why) *why = "audio data too large";
                failed_ = true;
                return false;
            }
            out.insert(out.end(), pkt_->data, pkt_->data + pkt_->size);
        }
        av_packet_unref(pkt_);
    }
    eof_ = true;
    if (out.empty()) {
        if (why) *why = "no audio data";
        return false;
    }
    return true;
}

// Appends one decoded frame to pending_ in the file's channel count and rate. An empty frame
// counts as success; false makes decodeMore() mark the file as failed.
bool FfmpegSoundFile::convertFrame(AVFrame* frame) {
    const int outChannels = format_.channels;
    if (frame->nb_samples <= 0) return true;
    if (frame->sample_rate <= 0 || frame->ch_layout.nb_channels <= 0 ||
        frame->ch_layout.nb_channels > limits_.maxChannels || frame->sample_rate > limits_.maxSampleRate)
        return false;
    // A stream may change rate, sample format or layout between frames. The converter is rebuilt
    // for the new input while its output stays at format_, so callers never see the change.
    if (!swr_ || swrInRate_ != frame->sample_rate || swrInFormat_ != frame->format ||
        av_channel_layout_compare(&swrInLayout_, &frame->ch_layout) != 0) {
        swr_free(&swr_);
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, outChannels);
        int rc = swr_alloc_set_opts2(&swr_, &outLayout, AV_SAMPLE_FMT_S16, format_.sampleRate, &frame->ch_layout,
                                     static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&outLayout);
        if (rc < 0 || !swr_ || swr_init(swr_) < 0) {
            swr_free(&swr_);
            return false;
        }
        av_channel_layout_uninit(&swrInLayout_);
        av_channel_layout_copy(&swrInLayout_, &frame->ch_layout);
        swrInRate_ = frame->sample_rate;
        swrInFormat_ = frame->format;
    }
    // This is an upper bound, so pending_ is grown to it and cut back to the frames really
    // written.
    int maxOut = swr_get_out_samples(swr_, frame->nb_samples);
    if (maxOut < 0) return false;
    size_t addBytes = static_cast<size_t>(maxOut) * outChannels * sizeof(int16_t);
    // With the default 256 MiB, 44.1 kHz stereo uses 176400 bytes a second and reaches the limit
    // after about 25 minutes.
    if (decodedBytes_ + addBytes > limits_.maxDecodedBytes) return false;
    // Once everything has been handed out the buffer starts again from the front; otherwise it
    // would grow for as long as the file is read.
    if (pendingPos_ >= pending_.size()) {
        pending_.clear();
        pendingPos_ = 0;
    }
    size_t old = pending_.size();
    pending_.resize(old + static_cast<size_t>(maxOut) * outChannels);
    // Taken after the resize, which may move the samples.
    auto* outPtr = reinterpret_cast<uint8_t*>(pending_.data() + old);
    int got = swr_convert(swr_, &outPtr, maxOut, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
    if (got < 0) {
        pending_.resize(old);
        return false;
    }
    pending_.resize(old + static_cast<size_t>(got) * outChannels);
    decodedBytes_ += static_cast<size_t>(got) * outChannels * sizeof(int16_t);

    if (seekTargetFrame_ >= 0) {
        // Drop what lies before the position asked for, when the frame says where it starts.
        int64_t ts = frame->best_effort_timestamp;
        if (ts != AV_NOPTS_VALUE) {
            double start = static_cast<double>(ts) * av_q2d(fmt_->streams[stream_]->time_base) * format_.sampleRate;
            // Example at 44100 Hz with a target of 44100: a 1024-frame block starting at 43520
            // gives skip 580, so 444 frames stay and the trimming ends. A block starting at 42496
            // gives skip 1604, so all 1024 go and the target stays set for the next block.
            int64_t skip = seekTargetFrame_ - static_cast<int64_t>(start + 0.5);
            if (skip > 0) {
                size_t dropFrames = std::min(static_cast<size_t>(skip), static_cast<size_t>(got));
                pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(old),
                               pending_.begin() + static_cast<std::ptrdiff_t>(old + dropFrames * outChannels));
                if (dropFrames < static_cast<size_t>(skip)) return true;  // the target lies further on
            }
        }
        // Also reached when the frame has no timestamp: its place is unknown, so it is kept whole
        // and trimming stops.
        seekTargetFrame_ = -1;
    }
    return true;
}

// Decodes until one frame has been converted. True does not promise new samples, since trimming
// after a seek may drop the whole frame; callers look at pending_ again and call once more. False
// means the end or a failure, told apart by failed_.
bool FfmpegSoundFile::decodeMore() {
    if (eof_ || failed_ || !fmt_) return false;
    if (!dec_ && !openDecoder(nullptr)) return false;
    int badPackets = 0;
    for (;;) {
        // Frames are asked for before a packet is sent, because one packet can hold several.
        // AVERROR(EAGAIN) then means the decoder needs more input.
        int rc = avcodec_receive_frame(dec_, frame_);
        if (rc == 0) {
            bool ok = convertFrame(frame_);
            av_frame_unref(frame_);
            if (!ok) {
                failed_ = true;
                return false;
            }
            return true;
        }
        if (rc == AVERROR_EOF) {
            eof_ = true;
            return false;
        }
        if (rc != AVERROR(EAGAIN)) {
            failed_ = true;
            return false;
        }
        // After the flush there is no input left to give, so a decoder still asking for some is
        // treated as finished; otherwise the loop would not end.
        if (sentFlush_) {
            eof_ = true;
            return false;
        }
        rc = av_read_frame(fmt_, pkt_);
        if (rc < 0) {
            // A null packet starts draining: the decoder gives out the frames it held back and
            // then reports AVERROR_EOF. A read error is handled like the end of the file, so a
            // truncated file plays up to the break.
            avcodec_send_packet(dec_, nullptr);
            sentFlush_ = true;
            continue;
        }
        if (pkt_->stream_index == stream_) {
            rc = avcodec_send_packet(dec_, pkt_);
            // A damaged packet is skipped, as players do; a file of nothing else ends as failed.
            if (rc < 0 && rc != AVERROR(EAGAIN) && ++badPackets > 64) {
                av_packet_unref(pkt_);
                failed_ = true;
                return false;
            }
        }
        av_packet_unref(pkt_);
    }
}

// Empties pending_ first and decodes when it runs dry. Asked for 1500 frames with 1024 waiting, it
// copies 1024, decodes on and takes 476 from the next block. A count below the request means the
// end or an error, and the frames decoded before an error are still delivered.
size_t FfmpegSoundFile::readFrames16(int16_t* out, size_t frames) {
    if (!fmt_ || consumedRaw_) return 0;
    const size_t ch = static_cast<size_t>(format_.channels);
    size_t written = 0;
    while (written < frames) {
        size_t availFrames = (pending_.size() - pendingPos_) / ch;
        if (availFrames > 0) {
            size_t n = std::min(availFrames, frames - written);
            std::memcpy(out + written * ch, pending_.data() + pendingPos_, n * ch * sizeof(int16_t));
            pendingPos_ += n * ch;
            written += n;
            continue;
        }
        if (!decodeMore()) break;
    }
    return written;
}

bool FfmpegSoundFile::readAllFrames16(std::vector<int16_t>& out, std::string* why) {
    out.clear();
    if (!fmt_ || consumedRaw_) {
        if (why) *why = "file is not open";
        return false;
    }
    // Opened here although decodeMore() would do it too, because decodeMore() has no way to pass
    // the reason on to why.
    if (!openDecoder(why)) return false;
    const size_t ch = static_cast<size_t>(format_.channels);
    std::vector<int16_t> chunk(4096 * ch);
    for (;;) {
        size_t n = readFrames16(chunk.data(), 4096);
        if (n == 0) break;
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n * ch));
    }
    // readFrames16() returns 0 for the end and for an error alike; failed_ decides. After an error
    // the part already decoded is thrown away, so the result is all the remaining frames or none.
    if (failed_) {
        out.clear();
        if (why) *why = "the audio does not decode";
        return false;
    }
    if (out.empty()) {
        if (why) *why = "no audio frames";
        return false;
    }
    return true;
}

bool FfmpegSoundFile::rewind() {
    // Reopening is exact for every container, raw streams included, and cheap next to playing them.
    SoundFileFormat before = format_;
    close();
    // Cleared along with the byte count and seek target because close() keeps them; with failed_
    // still set, openDecoder() would refuse the reopened file.
    failed_ = false;
    decodedBytes_ = 0;
    seekTargetFrame_ = -1;
    if (!openSource(nullptr)) {
        failed_ = true;
        return false;
    }
    if (format_.channels != before.channels || format_.sampleRate != before.sampleRate) {
        // The file changed under the reader: refuse it and keep the format callers set up for.
        close();
        format_ = before;
        failed_ = true;
        return false;
    }
    return true;
}

bool FfmpegSoundFile::seek(double seconds) {
    // Written as a negation so that NaN, as well as zero and negative times, goes to the start.
    if (!(seconds > 0)) return rewind();
    if (!fmt_ || consumedRaw_ || !openDecoder(nullptr)) return false;
    const AVStream* st = fmt_->streams[stream_];
    // Both values are copied out because the fallback below rewinds, which frees the stream st
    // points to.
    const double timeBase = av_q2d(st->time_base);
    const double sampleRate = static_cast<double>(format_.sampleRate);
    // Computed in double and checked: a damaged header's time base or start could overflow the integers.
    double ts = seconds / timeBase;
    // Stream timestamps may begin above zero. With a time base of 1/44100 and a start of 1000, a
    // seek to 2 s aims at 88200 + 1000 = 89200.
    if (st->start_time != AV_NOPTS_VALUE) ts += static_cast<double>(st->start_time);
    const double limit = 9.0e18;
    // The limit lies just under the largest int64_t, about 9.22e18. The comparisons are negated so
    // that a NaN or infinite value, such as a zero time base produces, is refused before the
    // casts.
    if (!(timeBase > 0) || !(ts > -limit && ts < limit) || !(seconds * sampleRate < limit)) return false;
    // The backward flag lands at or before the target, leaving only surplus frames to drop;
    // landing after it would lose audio.
    if (av_seek_frame(fmt_, stream_, static_cast<int64_t>(ts), AVSEEK_FLAG_BACKWARD) < 0) {
        // Without seeking support: read from the start and drop what comes before the position.
        if (!rewind() || !openDecoder(nullptr)) return false;
    } else {
        // Drops frames from the old position and also ends draining, so a file read to its end can
        // decode again; sentFlush_ is reset below to match.
        avcodec_flush_buffers(dec_);
    }
    pending_.clear();
    pendingPos_ = 0;
    eof_ = false;
    sentFlush_ = false;
    // Set last, because the fallback's rewind() clears it. Rounded to the nearest frame: 1.5 s at
    // 44100 Hz is frame 66150.
    seekTargetFrame_ = static_cast<int64_t>(seconds * sampleRate + 0.5);
    return true;
}

// Hands out a file only after openSource() has succeeded; one that fails is destroyed here, with
// the reason left in why. The file is built on the heap before opening, so the address given to
// the I/O callbacks stays valid, and it owns the bytes moved into it.
class FfmpegSoundFileDecoder final : public SoundFileDecoder {
public:
    explicit FfmpegSoundFileDecoder(SoundFileLimits limits) : limits_(limits) {}
    std::unique_ptr<SoundFile> open(const std::string& path, std::string* why) override {
        auto file = std::make_unique<FfmpegSoundFile>(limits_, path, std::vector<uint8_t>{}, std::string{}, false);
        if (!file->openSource(why)) return nullptr;
        return file;
    }
    std::unique_ptr<SoundFile> openMemory(std::vector<uint8_t> bytes, const std::string& nameHint,
                                          std::string* why) override {
        auto file = std::make_unique<FfmpegSoundFile>(limits_, std::string{}, std::move(bytes), nameHint, true);
        if (!file->openSource(why)) return nullptr;
        return file;
    }

private:
    SoundFileLimits limits_;
};

SoundFileDecoder* g_override = nullptr;

} // namespace

std::unique_ptr<SoundFileDecoder> makeFfmpegSoundFileDecoder(SoundFileLimits limits) {
    return std::make_unique<FfmpegSoundFileDecoder>(limits);
}

// The default decoder is built on the first call that finds no replacement, and is kept for the
// rest of the process. A reference obtained earlier does not follow a later setPlatform().
SoundFileDecoder& SoundFileDecoder::platform() {
    if (g_override) return *g_override;
    static std::unique_ptr<SoundFileDecoder> decoder = makeFfmpegSoundFileDecoder();
    return *decoder;
}

void SoundFileDecoder::setPlatform(SoundFileDecoder* decoder) { g_override = decoder; }

} // namespace host::audio
