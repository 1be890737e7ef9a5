// Text: a label rendered into a bitmap exactly as large as the text, its
// font changed through the component interface, written as a PNG; then a
// timer ticking on this thread.
#include "tours.h"

#include <ymbase/text/text_qn.h>
#include <ymbase/text/timer.h>

#include <cstdio>
#include <string>

namespace {

struct Ticker : YM::TimerQn {
    int calls = 0;
    unsigned long long first = 0, last = 0;
    void OnTimer(YM::ULONG low, YM::ULONG high) override
    {
        last = (static_cast<unsigned long long>(high) << 32) | low;
        if (calls++ == 0)
            first = last;
        if (calls == 5)
            KillTimer();
    }
};

} // namespace

void tour_text(const std::filesystem::path& out)
{
    std::printf("\n-- text --\n");
    YM::TextQN label;
    label.m_strText = "ymbase label: Label 1234\nsecond line, 12 pt DejaVu Sans";
    label.SetFontName("DejaVu Sans");
    label.SetFontColor(20, 40, 140);
    label.SetBackgroundColor(250, 245, 215);

    // Another module changes the font through IHVFont.
    YM::IHVFont* font = nullptr;
    if (label.QueryInterface(YM::IID_IHVFont, reinterpret_cast<void**>(&font)) == YM::S_OK) {
        font->SetSize(12);
        YM::UINT points = 0;
        font->GetSize(&points);
        std::printf("font size through IHVFont: %u pt (stored as %d tenths)\n", points, label.GetFontSize());
        font->Release();
    }

    YM::CDC screen; // 96 dpi
    YM::CBitmap image;
    YM::CSize extent;
    if (!label.CreateImage(&screen, image, &extent)) {
        std::printf("could not render the label\n");
        return;
    }
    const std::string path = (out / "label.png").string();
    std::printf("label rendered: %d x %d pixels with %s\n", extent.cx, extent.cy,
                label.m_pFont->GetFontFile().c_str());
    std::printf("label written: %s (%s)\n", path.c_str(), image.SavePng(path.c_str()) ? "ok" : "failed");

    Ticker ticker;
    ticker.SetTimer(10);
    std::printf("timer: %d calls 10 ms apart, %.1f ms from first to last firing time\n", ticker.calls,
                static_cast<double>(ticker.last - ticker.first) / 10000.0);
}
