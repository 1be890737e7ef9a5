// Text benchmarks: 1e4 short labels ("Label 1234", DejaVu Sans 10 pt at
// 96 dpi) rendered into bitmaps through TextQN::CreateImage, against a plain
// FreeType program that loads the face once and renders the same strings
// into the same bitmaps; the same with the drawing layer's face cache off;
// and the lateness of TimerQn's callbacks at a 1 ms period.
#include <ymbase/text/text_qn.h>
#include <ymbase/text/timer.h>

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace YM;

namespace {

// Numbers 0 to 9999 fill the four digits of "%04d" exactly, so all labels have ten characters.
// SamePixels uses label 9999, so a smaller count would put it out of range.
constexpr int kLabels = 10000;
constexpr const char* kFace = "DejaVu Sans";
// Must be the same font that kFace names, or the two sides draw different glyphs and SamePixels
// returns false.
constexpr const char* kFaceFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

const std::vector<std::string>& Labels()
{
    static const std::vector<std::string> labels = [] {
        std::vector<std::string> v;
        char buf[32];
        for (int i = 0; i < kLabels; ++i) {
            std::snprintf(buf, sizeof buf, "Label %04d", i);
            v.emplace_back(buf);
        }
        return v;
    }();
    return labels;
}

// ---- ours: one TextQN per label, as a scene's labels are -----------------------------

void RenderOurs(benchmark::State& state, bool cache)
{
    // Returns the previous setting, which is put back after the loop so that one benchmark does
    // not change the conditions of the next.
    const bool was = CFont::SetFaceCacheEnabled(cache);
    const auto& labels = Labels();
    std::vector<CBitmap> images(labels.size());
    CDC screen;
    for (auto _ : state) {
        for (std::size_t i = 0; i < labels.size(); ++i) {
            // A new object for each label, so setting up the font is part of the measured time.
            // This is the work that the cache setting affects.
            TextQN text;
            text.m_strText = labels[i];
            text.SetFontName(kFace);
            text.SetFontColor(0, 0, 0);
            text.SetBackgroundColor(255, 255, 255);
            text.CreateImage(&screen, images[i]);
        }
        benchmark::DoNotOptimize(images.back().GetBits());
    }
    CFont::SetFaceCacheEnabled(was);
    state.SetItemsProcessed(state.iterations() * std::int64_t(labels.size()));
}

void LabelsOurs(benchmark::State& state) { RenderOurs(state, true); }
void LabelsNoCacheOurs(benchmark::State& state) { RenderOurs(state, false); }

// ---- peer: plain FreeType, the face loaded once ------------------------------------------

class PlainFreeType {
public:
    PlainFreeType()
    {
        FT_Init_FreeType(&m_lib);
        FT_New_Face(m_lib, kFaceFile, 0, &m_face);
        // The size is in 1/64 point, and a width of 0 means the same as the height. 10 pt at 96
        // dpi is about 13.33 pixels per em.
        FT_Set_Char_Size(m_face, 0, 10 * 64, 96, 96); // 10 pt at 96 dpi
        // Metrics are in 1/64 pixel, and adding 63 before the shift rounds up: 845 gives 14. The
        // descender is negative below the baseline, so it is negated first: -202 gives 4, and the
        // height is 18.
        m_ascent = int((m_face->size->metrics.ascender + 63) >> 6);
        m_height = m_ascent + int((-m_face->size->metrics.descender + 63) >> 6);
    }
    ~PlainFreeType()
    {
        // The face goes first, because closing the library also destroys the faces that still
        // belong to it.
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_lib);
    }

    // Renders each glyph once into a glyph list, measures, then draws the
    // list black on white into image.
    void Render(const std::string& s, CBitmap& image)
    {
        // The drawing loop of the previous call has released these glyphs, so only stale pointers
        // are dropped here.
        m_glyphs.clear();
        FT_Pos pen = 0;
        for (unsigned char c : s) {
            if (FT_Load_Char(m_face, c, FT_LOAD_RENDER) != 0)
                continue;
            FT_Glyph g;
            // The face has a single glyph slot that the next FT_Load_Char overwrites, so the glyph
            // is copied out. A character that fails is skipped without moving the pen.
            if (FT_Get_Glyph(m_face->glyph, &g) != 0)
                continue;
            // Rounds to the nearest pixel: a pen of 100 (1.56 pixels) gives 2. The pen itself
            // keeps its fraction, so rounding errors do not add up along the label.
            m_glyphs.push_back({g, int((pen + 32) >> 6)});
            pen += m_face->glyph->advance.x;
        }
        const int w = int((pen + 63) >> 6), h = m_height;
        image.CreateCompatibleBitmap(nullptr, w, h);
        std::uint32_t* px = image.GetBits();
        std::fill(px, px + std::size_t(w) * h, 0xFFFFFFFFu);
        for (const Placed& p : m_glyphs) {
            const auto* bg = reinterpret_cast<FT_BitmapGlyph>(p.glyph);
            // The bitmap's top is measured upwards from the baseline, while rows count downwards:
            // an ascent of 14 and a top of 10 put the first row at 4.
            const int gx = p.x + bg->left, gy = m_ascent - bg->top;
            for (int r = 0; r < int(bg->bitmap.rows); ++r) {
                const int y = gy + r;
                if (y < 0 || y >= h)
                    continue;
                for (int c = 0; c < int(bg->bitmap.width); ++c) {
                    const int x = gx + c;
                    const unsigned a = bg->bitmap.buffer[r * bg->bitmap.pitch + c];
                    if (x < 0 || x >= w || a == 0)
                        continue;
                    std::uint32_t& d = px[std::size_t(y) * w + x];
                    // One channel is enough, as the image holds only greys. Adding 127 rounds to
                    // nearest: coverage 128 on white gives (255 * 127 + 127) / 255 = 127. Where
                    // glyphs overlap, the second darkens the result of the first.
                    const unsigned v = ((d & 0xFF) * (255 - a) + 127) / 255; // black text on the pixel
                    d = 0xFF000000u | (v << 16) | (v << 8) | v;
                }
            }
            FT_Done_Glyph(p.glyph);
        }
    }

private:
    struct Placed {
        FT_Glyph glyph;
        int x;
    };
    FT_Library m_lib = nullptr;
    FT_Face m_face = nullptr;
    int m_ascent = 0;
    int m_height = 0;
    std::vector<Placed> m_glyphs;
};

void LabelsFreeType(benchmark::State& state)
{
    const auto& labels = Labels();
    std::vector<CBitmap> images(labels.size());
    // Built before the loop, so loading the face is not timed.
    PlainFreeType ft;
    for (auto _ : state) {
        for (std::size_t i = 0; i < labels.size(); ++i)
            ft.Render(labels[i], images[i]);
        benchmark::DoNotOptimize(images.back().GetBits());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(labels.size()));
}

// Both sides give the same pixels: checked once before timing.
bool SamePixels()
{
    PlainFreeType ft;
    CDC screen;
    for (int i : {0, 1234, 9999}) {
        CBitmap a, b;
        TextQN text;
        text.m_strText = Labels()[std::size_t(i)];
        text.SetFontName(kFace);
        // No colours are set here, so the match depends on TextQN's defaults being black on white,
        // as Render draws.
        text.CreateImage(&screen, a);
        ft.Render(text.m_strText, b);
        // Sizes are compared first, so that the pixel comparison stays within both buffers.
        if (a.GetSize() != b.GetSize() ||
            !std::equal(a.GetBits(), a.GetBits() + a.GetWidth() * a.GetHeight(), b.GetBits()))
            return false;
    }
    return true;
}

// ---- TimerQn lateness ------------------------------------------------------------------------

struct LatenessProbe : TimerQn {
    using Clock = std::chrono::steady_clock;
    Clock::time_point start;
    std::uint64_t firstFiring = 0;
    std::vector<double> lateUs;
    int periods = 2000;
    void OnTimer(ULONG low, ULONG high) override
    {
        const auto now = Clock::now();
        const std::uint64_t when = (std::uint64_t(high) << 32) | low;
        if (lateUs.empty())
            firstFiring = when;
        // Times are in units of 100 ns, 10000 to a millisecond: 30000 after the first firing gives
        // k = 3. Taking k from the time instead of counting calls keeps later targets right when a
        // period is skipped.
        const std::uint64_t k = (when - firstFiring) / 10000; // the period this call is for
        const auto ideal = start + std::chrono::nanoseconds(100) + std::chrono::milliseconds(k);
        lateUs.push_back(std::chrono::duration<double, std::micro>(now - ideal).count());
        // k starts at 0, so period 1999 is the last. The >= also stops the timer when exactly that
        // period is skipped.
        if (k + 1 >= std::uint64_t(periods))
            KillTimer();
    }
};

void TimerLateness(benchmark::State& state)
{
    for (auto _ : state) {
        LatenessProbe probe;
        probe.start = LatenessProbe::Clock::now();
        probe.SetTimer(1);
        // Read as soon as SetTimer returns, so this depends on all callbacks having run by then.
        std::vector<double> v = probe.lateUs;
        std::sort(v.begin(), v.end());
        const double median = v[v.size() / 2], p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
        state.counters["median_us"] = median;
        state.counters["p99_us"] = p99;
        state.counters["calls"] = double(v.size());
        std::printf("TimerQn 1 ms x %d periods: %zu calls, lateness median %.1f us, 99th percentile %.1f us, "
                    "max %.1f us\n",
                    probe.periods, v.size(), median, p99, v.back());
    }
}

} // namespace

BENCHMARK(LabelsOurs)->Name("labels_1e4:ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LabelsFreeType)->Name("labels_1e4:freetype")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LabelsNoCacheOurs)->Name("labels_1e4_nocache:ours")->Unit(benchmark::kMillisecond)->UseRealTime();
// The peer has no cache to turn off. It is registered again under this key so that the no-cache
// run has something to be divided by.
BENCHMARK(LabelsFreeType)->Name("labels_1e4_nocache:freetype")->Unit(benchmark::kMillisecond)->UseRealTime();
// One iteration already spans 2000 periods of 1 ms, about two seconds. The name has no colon, so
// RatioReporter prints no ratio for it.
BENCHMARK(TimerLateness)->Name("timerqn_1ms_2000_periods")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Checked when the program starts: a peer that drew other pixels would not be
// a fair comparison.
static const bool kSamePixels = [] {
    // Runs during static initialization, before main, so the line comes ahead of all results. A
    // mismatch is only printed and does not stop the benchmarks.
    const bool same = SamePixels();
    std::printf("labels: ours and plain FreeType give %s pixels\n", same ? "the same" : "DIFFERENT");
    return same;
}();
