/*
 * Runs the game without a screen, speakers or real input. The renderer gathers each frame's draws
 * into pending records between BeginFrame and EndFrame, and EndFrame publishes them when they
 * differ from the frame shown before. Audio keeps channels and a log of plays against a clock that
 * NextFrameDelta moves on by a set step, with clip lengths read from the sound files themselves.
 * Input comes from a queue that PollInput empties.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/PictureHeader.h"

namespace velmora {
namespace {

// Each byte is widened before its shift, since a high byte shifted by 24 would overflow an int.
// The bytes 44 AC 00 00 (hex) give 44100 on any host.
std::uint32_t LittleEndian32(const unsigned char* bytes) {
    return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
           (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
}

struct Mp3Frame {
    std::size_t bytes = 0;
    int samples = 0;
    int sampleRate = 0;
};

// The MPEG audio layer III frame whose header starts at h, or none (bytes 0).
Mp3Frame ReadMp3Frame(const unsigned char* h) {
    // In kbit/s, the first row for MPEG-2 and 2.5, the second for MPEG-1. The zeros at both ends
    // mark indexes that give no usable rate and are turned away below.
    static constexpr int kBitrates[2][16] = {
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}};
    static constexpr int kRates[3] = {44100, 48000, 32000};
    const int version = (h[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    const int layer = (h[1] >> 1) & 3;    // 1: layer III
    const int bitrateIndex = h[2] >> 4;
    const int rateIndex = (h[2] >> 2) & 3;
    // Needs the eleven set sync bits and layer III. Rate index 3 has to be refused here, as it
    // would read past kRates.
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0 || version == 1 || layer != 1 || rateIndex == 3) {
        return {};
    }
    const bool mpeg1 = version == 3;
    const int bitrate = kBitrates[mpeg1 ? 1 : 0][bitrateIndex] * 1000;
    // MPEG-2 halves the rate and MPEG-2.5 quarters it: 44100 becomes 22050 or 11025.
    const int rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    if (bitrate == 0) {
        return {};
    }
    const int padding = (h[2] >> 1) & 1;
    // Bytes per frame are samples / 8 * bitrate / rate, rounded down: at 128 kbit/s and 44100 Hz
    // that is 417, or 418 with padding.
    return {static_cast<std::size_t>((mpeg1 ? 144 : 72) * bitrate / rate + padding),
            mpeg1 ? 1152 : 576, rate};
}

// Length of an MP3 file from its frame headers, after an ID3v2 tag if there is one.
double ReadMp3Length(const std::string& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t at = 0;
    if (bytes.size() >= 10 && bytes.compare(0, 3, "ID3") == 0) {
        // The tag size holds seven bits per byte and leaves out the 10-byte header: size bytes 0,
        // 0, 2, 1 mean 257, so frames start at 267.
        at = 10 + ((std::size_t{data[6]} & 0x7F) << 21 | (std::size_t{data[7]} & 0x7F) << 14 |
                   (std::size_t{data[8]} & 0x7F) << 7 | (std::size_t{data[9]} & 0x7F));
    }
    double seconds = 0;
    bool any = false;
    while (at + 4 <= bytes.size()) {
        Mp3Frame frame = ReadMp3Frame(data + at);
        // The first bytes that are no frame, such as a tag at the end, stop the count; the frames
        // before them still give the length.
        if (frame.bytes == 0) {
            break;
        }
        seconds += static_cast<double>(frame.samples) / frame.sampleRate;
        any = true;
        at += frame.bytes;
    }
    return any ? seconds : -1;
}

// Length of a PCM WAV or an MP3 file; Ogg files count as one second.
double ReadSoundLength(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) {
        return -1;
    }
    const std::string magic(riff.begin(), riff.begin() + 4);
    if (magic == "OggS") {
        return 1.0;
    }
    // Anything else is tried as MP3. The file is opened anew because the first 12 bytes are
    // already consumed.
    if (magic != "RIFF") {
        std::ostringstream whole;
        whole << std::ifstream(path, std::ios::binary).rdbuf();
        return ReadMp3Length(whole.str());
    }
    std::uint32_t byteRate = 0;
    while (in) {
        std::array<unsigned char, 8> chunk{};
        if (!in.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) {
            break;
        }
        std::string id(chunk.begin(), chunk.begin() + 4);
        std::uint32_t size = LittleEndian32(&chunk[4]);
        if (id == "fmt ") {
            std::array<unsigned char, 16> fmt{};
            in.read(reinterpret_cast<char*>(fmt.data()), fmt.size());
            byteRate = LittleEndian32(&fmt[8]);
            in.seekg(size - 16, std::ios::cur);
        } else if (id == "data") {
            // Size over bytes per second: 176400 bytes at 88200 give 2 seconds. The fmt chunk must
            // have come first, or there is no rate to divide by.
            return byteRate > 0 ? static_cast<double>(size) / byteRate : -1;
        } else {
            // Chunks are padded to an even length: one of 5 bytes takes up 6.
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return -1;
}

}  // namespace

// Refuses what the software renderer would refuse; the resources say what is missing.
int HeadlessRenderer::LoadTexture(const std::string& path, int& width, int& height) {
    std::string error;
    const std::optional<PictureSize> size =
        CheckPicture(path, UNREPORTED_TEXTURE_SIDE_LIMIT, error);
    if (!size) {
        return -1;
    }
    width = size->width;
    height = size->height;
    // Each successful load gets a new number, even for a path loaded before; a refused one leaves
    // width and height as they were.
    return nextTexture_++;
}

void HeadlessRenderer::BeginFrame(Color clear) {
    pending_.quads.clear();
    // Just the count is reset; the old text records stay for DrawText to overwrite.
    pending_.textCount = 0;
    pending_.lines.clear();
    pending_.points.clear();
    pending_.clear = clear;
}

// Keeps the box around the corners, so a turned quad loses its angle: (2,0), (4,2), (2,4), (0,2)
// is recorded as 0, 0, 4, 4.
void HeadlessRenderer::DrawQuad(int texture, Rect source, const Vec2 (&corners)[4], Color tint) {
    float x0 = corners[0].x;
    float y0 = corners[0].y;
    float x1 = x0;
    float y1 = y0;
    for (const Vec2& corner : corners) {
        x0 = std::min(x0, corner.x);
        y0 = std::min(y0, corner.y);
        x1 = std::max(x1, corner.x);
        y1 = std::max(y1, corner.y);
    }
    pending_.quads.push_back({texture, source, {x0, y0, x1 - x0, y1 - y0}, tint});
}

void HeadlessRenderer::DrawUprightQuad(int texture, Rect source, Rect target, Color tint) {
    // The box of the corners DrawQuad would get: with a width and height above 0 the first
    // corner is the least and the third the greatest. Written in place field by field, which
    // costs less than a record built aside and copied in.
    QuadRecord& record = pending_.quads.emplace_back();
    record.texture = texture;
    record.source = source;
    // Adding and subtracting again repeats DrawQuad's rounding. The plain width could differ in
    // its last bit, and the bytewise comparison would then see a changed frame.
    record.box = {target.x, target.y, (target.x + target.w) - target.x,
                  (target.y + target.h) - target.y};
    record.tint = tint;
}

void HeadlessRenderer::DrawPolyline(const std::vector<Vec2>& points, float width, Color color) {
    // All lines share one point list; the record holds its start and count, so it must be made
    // before the points go in. Three points after five give 5 and 3.
    pending_.lines.push_back({static_cast<std::uint32_t>(pending_.points.size()),
                              static_cast<std::uint32_t>(points.size()), width, color});
    pending_.points.insert(pending_.points.end(), points.begin(), points.end());
}

void HeadlessRenderer::DrawText(const TextDraw& text) {
    // Into older records where there are some, so that their strings keep their storage.
    if (pending_.textCount < pending_.texts.size()) {
        pending_.texts[pending_.textCount] = text;
    } else {
        pending_.texts.push_back(text);
    }
    ++pending_.textCount;
}

namespace {

static_assert(sizeof(HeadlessRenderer::QuadRecord) == 13 * 4 && sizeof(Vec2) == 2 * 4,
              "records compare bytewise and may hold no padding");

// Stricter than comparing floats: 0.0 and -0.0 differ here, which at worst counts a still frame as
// drawn. Empty lists are kept from memcmp, as their data may be null.
template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

}  // namespace

bool HeadlessRenderer::SameAsShown() const {
    if (!shown_ || pending_.clear != shownClear_ ||
        pending_.textCount != textDrawsLastFrame.size() ||
        !SameBytes(pending_.quads, quadRecordsLastFrame) ||
        !SameBytes(pending_.points, shownPoints_) || pending_.lines.size() != shownLines_.size()) {
        return false;
    }
    for (std::size_t i = 0; i < shownLines_.size(); ++i) {
        const LineRecord& a = pending_.lines[i];
        const LineRecord& b = shownLines_[i];
        // The start index needs no check: with equal counts in the same order, the starts are
        // equal too.
        if (a.pointCount != b.pointCount || a.width != b.width || a.color != b.color) {
            return false;
        }
    }
    // pending_.texts may hold leftovers beyond textCount, so the shown list, already known to be
    // of that length, sets the range.
    return std::equal(textDrawsLastFrame.begin(), textDrawsLastFrame.end(), pending_.texts.begin());
}

void HeadlessRenderer::EndFrame() {
    if (SameAsShown()) {
        ++stillFrames;
        return;
    }
    ++drawnFrames;
    shown_ = true;
    shownClear_ = pending_.clear;
    // Swapping hands the old storage to the next frame, whose BeginFrame must clear it before
    // anything is drawn.
    quadRecordsLastFrame.swap(pending_.quads);
    shownLines_.swap(pending_.lines);
    shownPoints_.swap(pending_.points);
    // Texts are copied over existing records instead, so that strings on both sides keep their
    // storage.
    for (std::size_t i = 0; i < pending_.textCount; ++i) {
        if (i < textDrawsLastFrame.size()) {
            textDrawsLastFrame[i] = pending_.texts[i];
        } else {
            textDrawsLastFrame.push_back(pending_.texts[i]);
        }
    }
    textDrawsLastFrame.resize(pending_.textCount);
}

Vec2 HeadlessRenderer::MeasureText(const std::string& text, FontStyle, float pixelSize) {
    // Roughly DejaVu's average advance per character (not per UTF-8 byte); enough for layout
    // decisions in tests.
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
        // Skips UTF-8 continuation bytes, so a two-byte letter counts once. Ten characters at size
        // 20 measure about 110 by 24, whatever the style.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    return {static_cast<float>(characters) * pixelSize * 0.55f, pixelSize * 1.2f};
}

bool HeadlessRenderer::SaveScreenshot(const std::string&) {
    return false;
}

int HeadlessAudio::LoadClip(const std::string& path, double& lengthSeconds) {
    double length = ReadSoundLength(path);
    if (length < 0) {
        return -1;
    }
    lengthSeconds = length;
    clips_.push_back({path, length});
    return static_cast<int>(clips_.size()) - 1;
}

int HeadlessAudio::CreateChannel() {
    int id = nextChannel_++;
    channels_[id] = Channel{};
    return id;
}

void HeadlessAudio::DestroyChannel(int channel) {
    channels_.erase(channel);
}

void HeadlessAudio::Play(int channel, int clip, bool loop, float volume) {
    // An unknown clip is ignored, and whatever the channel was playing goes on.
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) {
        return;
    }
    Channel& c = channels_[channel];
    c.clip = clip;
    c.loop = loop;
    c.playing = true;
    c.paused = false;
    c.volume = volume;
    c.startedAt = now_;
    Record({clips_[clip].path, channel, volume, false, loop});
}

void HeadlessAudio::Record(PlayRecord play) {
    // Trims in batches, so that the cost of shifting is spread over many plays: at twice
    // kKeptPlays, all but the newest kKeptPlays - 1 go, and the new one makes it kKeptPlays.
    if (plays.size() >= 2 * kKeptPlays) {
        plays.erase(plays.begin(), plays.end() - static_cast<std::ptrdiff_t>(kKeptPlays - 1));
    }
    plays.push_back(std::move(play));
}

// Only logged: the channel's own clip, volume and state stay untouched, so IsPlaying does not
// report one-shots.
void HeadlessAudio::PlayOneShot(int channel, int clip, float volume) {
    if (clip < 0 || clip >= static_cast<int>(clips_.size())) {
        return;
    }
    Record({clips_[clip].path, channel, volume, true, false});
}

void HeadlessAudio::Stop(int channel) {
    if (auto found = channels_.find(channel); found != channels_.end()) {
        found->second.playing = false;
        found->second.paused = false;
    }
}

void HeadlessAudio::Pause(int channel) {
    if (auto found = channels_.find(channel); found != channels_.end() && found->second.playing) {
        found->second.paused = true;
        found->second.pausedAt = now_;
    }
}

void HeadlessAudio::Resume(int channel) {
    if (auto found = channels_.find(channel); found != channels_.end() && found->second.paused) {
        found->second.paused = false;
        // Moves the start by the length of the pause: started at 2, paused at 3 and resumed at 8,
        // it counts as started at 7, with 1 second played.
        found->second.startedAt += now_ - found->second.pausedAt;
    }
}

void HeadlessAudio::SetVolume(int channel, float volume) {
    if (auto found = channels_.find(channel); found != channels_.end()) {
        found->second.volume = volume;
    }
}

bool HeadlessAudio::IsPlaying(int channel) {
    auto found = channels_.find(channel);
    if (found == channels_.end() || !found->second.playing || found->second.paused) {
        return false;
    }
    const Channel& c = found->second;
    // The end of a clip is noticed when someone asks, not when time advances. A looping clip plays
    // until stopped.
    if (!c.loop && now_ - c.startedAt >= clips_[c.clip].length) {
        found->second.playing = false;
        return false;
    }
    return true;
}

float HeadlessAudio::ChannelVolume(int channel) const {
    auto found = channels_.find(channel);
    return found == channels_.end() ? 0.0f : found->second.volume;
}

bool HeadlessAudio::ChannelPaused(int channel) const {
    auto found = channels_.find(channel);
    return found != channels_.end() && found->second.paused;
}

HeadlessPlatform::HeadlessPlatform(Vec2 screenSize) : screen_(screenSize) {}

void HeadlessPlatform::PollInput(Input& input) {
    while (!pending_.empty()) {
        ApplyInputEvent(pending_.front(), MouseEvents::AsMouse, tracker_, input);
        pending_.pop_front();
    }
    // Set once the queue is empty, and also on frames without events, so that the input gets the
    // tracker's state each time.
    input.SetTouches(tracker_.Frame());
}

double HeadlessPlatform::NextFrameDelta(int) {
    // Sound time moves by the same step as the frame, so clips end after a repeatable number of
    // frames, however fast they run.
    audio_.AdvanceTime(frameDelta_);
    return frameDelta_;
}

bool HeadlessPlatform::OpenURL(const std::string& url) {
    // rfind from position 0 tests for a prefix. An empty prefix would match every address, hence
    // the check before it.
    if (!urlsHaveHandler || (!refusedPrefix.empty() && url.rfind(refusedPrefix, 0) == 0)) {
        return false;
    }
    openedUrls.push_back(url);
    return true;
}

}  // namespace velmora
