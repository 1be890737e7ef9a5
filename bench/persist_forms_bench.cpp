// The persisted forms against their peers on the same intervals:
// - storing and then loading 1e5 intervals as "Rg" elements through
//   RangeR1::PersistXML, against Boost.Serialization's XML archives and
//   cereal's XML archive writing one element per interval;
// - SetR1::Serialize of 1e6 intervals to a file and back, against Boost's
//   binary archives of a std::vector of the same pairs, and against plain
//   POSIX calls moving the same 32-byte records (the floor of the form).
#include <ymbase/interval/set_r1.h>
#include <ymbase/persist/pcex_base.h>
#include <ymbase/platform/archive.h>
#include <ymbase/platform/file.h>

#include <benchmark/benchmark.h>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <cereal/archives/xml.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace YM;

namespace {

using Pairs = std::vector<std::pair<double, double>>;

Pairs MakePairs(size_t n, unsigned seed)
{
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> width(0.1, 1.0), gap(0.1, 2.0);
    Pairs p;
    p.reserve(n);
    double x = -1e5;
    for (size_t i = 0; i < n; ++i) {
        const double a = x + gap(rng);
        const double b = a + width(rng);
        p.emplace_back(a, b);
        x = b;
    }
    return p;
}

// Built on the first call and kept until the program ends, so the three XML benchmarks share one
// input and may hold the reference.
const Pairs& XmlPairs()
{
    static const Pairs p = MakePairs(100000, 11);
    return p;
}

const Pairs& FilePairs()
{
    static const Pairs p = MakePairs(1000000, 12);
    return p;
}

// Compares with exact equality, so a text form has to carry enough digits to restore each double,
// not just come close. It is called after the timing loop: its cost is not measured, and it sees
// the result of the last iteration. A run marked with an error is passed over by RatioReporter and
// gets no ratio.
void Verify(benchmark::State& st, const Pairs& out, const Pairs& in)
{
    if (out != in)
        st.SkipWithError("intervals did not come back");
}

// ---- "Rg" x 1e5: ours. The one-shot child index is 16 bits, so the
// elements are kept in groups of 10000 under "G" elements.

constexpr size_t kGroup = 10000;

void BM_RgOurs(benchmark::State& st)
{
    const Pairs& in = XmlPairs();
    std::vector<RangeR1> ranges;
    for (const auto& [a, b] : in)
        ranges.emplace_back(a, b);
    // Sized in advance because loading fills existing RangeR1 objects in place.
    std::vector<RangeR1> back(in.size());
    for (auto _ : st) {
        std::string text;
        {
            PC pc;
            // The mode alone sets the direction: with 1 the PersistXML call below writes its
            // range, with 0 the same call reads it.
            pc.m_nMode = 1;
            XmlDocumentRef doc = XmlDocument::Create();
            PCExBase x(&pc, doc);
            XmlElement root = doc->CreateElement("R");
            doc->GetDocumentNode().AppendChild(root);
            // The root has to be the current element before the first group is pushed. The last
            // PopElement after the loop balances this call.
            x.Push(root);
            for (size_t g = 0; g < ranges.size(); g += kGroup) {
                x.PushElement("G");
                for (size_t i = g; i < std::min(ranges.size(), g + kGroup); ++i)
                    ranges[i].PersistXML(x);
                x.PopElement(false);
            }
            x.PopElement(false);
            // Taken while the document is still alive. The block then ends, so loading starts from
            // the text alone.
            text = doc->GetXml();
        }
        PC pc;
        pc.m_nMode = 0;
        XmlDocumentRef doc = XmlDocument::Create();
        doc->LoadXml(text);
        PCExBase x(&pc, doc);
        x.Push(doc->GetDocumentElement());
        for (size_t g = 0; g < back.size(); g += kGroup) {
            // Set anew before each PersistElement, since the index serves for one call. It picks
            // the group by position: g = 20000 gives 2, the third "G".
            x.m_nChildIndex = uint16_t(g / kGroup);
            x.PersistElement("G", true);
            for (size_t i = g; i < std::min(back.size(), g + kGroup); ++i) {
                // Counts from the start of the group, not of the whole list: i = 20005 in the
                // group at 20000 gives 5. The largest value is 9999, well within 16 bits, while a
                // plain i would pass 65535.
                x.m_nChildIndex = uint16_t(i - g);
                back[i].PersistXML(x);
            }
            // Goes back to the root, so that the next group index again counts "G" elements.
            x.PopElement(false);
        }
        benchmark::DoNotOptimize(back.data());
    }
    Pairs out;
    for (const RangeR1& r : back)
        out.emplace_back(r.a, r.b);
    Verify(st, out, in);
}

// ---- the peers: one element "Rg" per interval with its two limits.

struct Interval {
    double a = 0, b = 0;
    // One template serves both directions, because the & operator writes with an output archive
    // and reads with an input archive. Boost's XML archives need a name for each value, hence
    // make_nvp.
    template <class Ar>
    void serialize(Ar& ar, unsigned)
    {
        ar& boost::serialization::make_nvp("a", a);
        ar& boost::serialization::make_nvp("b", b);
    }
};

struct CerealInterval {
    double a = 0, b = 0;
    template <class Ar>
    void serialize(Ar& ar)
    {
        ar(cereal::make_nvp("a", a), cereal::make_nvp("b", b));
    }
};

void BM_RgBoost(benchmark::State& st)
{
    const Pairs& in = XmlPairs();
    std::vector<Interval> v, back(in.size());
    for (const auto& [a, b] : in)
        v.push_back({a, b});
    for (auto _ : st) {
        std::ostringstream os;
        {
            // The archive writes its closing tag in its destructor, so this block must end before
            // os.str() is read.
            boost::archive::xml_oarchive oa(os);
            for (Interval& iv : v)
                oa << boost::serialization::make_nvp("Rg", iv);
        }
        std::istringstream is(os.str());
        {
            boost::archive::xml_iarchive ia(is);
            for (Interval& iv : back)
                ia >> boost::serialization::make_nvp("Rg", iv);
        }
        benchmark::DoNotOptimize(back.data());
    }
    Pairs out;
    for (const Interval& iv : back)
        out.emplace_back(iv.a, iv.b);
    Verify(st, out, in);
}

void BM_RgCereal(benchmark::State& st)
{
    const Pairs& in = XmlPairs();
    std::vector<CerealInterval> v, back(in.size());
    for (const auto& [a, b] : in)
        v.push_back({a, b});
    for (auto _ : st) {
        std::ostringstream os;
        {
            // Cereal builds the document in memory and sends it to the stream when the archive is
            // destroyed. Without the inner block os.str() would lack the elements.
            cereal::XMLOutputArchive oa(os);
            for (CerealInterval& iv : v)
                oa(cereal::make_nvp("Rg", iv));
        }
        std::istringstream is(os.str());
        {
            cereal::XMLInputArchive ia(is);
            for (CerealInterval& iv : back)
                ia(cereal::make_nvp("Rg", iv));
        }
        benchmark::DoNotOptimize(back.data());
    }
    Pairs out;
    for (const CerealInterval& iv : back)
        out.emplace_back(iv.a, iv.b);
    Verify(st, out, in);
}

// ---- SetR1 of 1e6 intervals to a file and back

std::string ScratchPath(const char* tag)
{
    // The tag keeps the benchmarks' files apart and the process id keeps simultaneous runs apart:
    // tag "raw" in process 4242 gives ym_forms_bench_raw_4242.bin.
    return GetTempDirectory() + "/ym_forms_bench_" + tag + "_" + std::to_string(::getpid()) + ".bin";
}

void BM_SetFileOurs(benchmark::State& st)
{
    const Pairs& in = FilePairs();
    SetR1 s;
    for (const auto& [a, b] : in)
        s.AddRange(a, b);
    const std::string path = ScratchPath("ours");
    // Reused by all iterations, so a load has to replace the old contents. If it appended, two
    // iterations would leave 2e6 intervals and Verify would report an error.
    SetR1 back;
    for (auto _ : st) {
        {
            CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            // Declared after f and so destroyed before it: the archive never outlives the file it
            // works on.
            CArchive ar(&f, CArchive::store);
            s.Serialize(ar);
            ar.Close();
        }
        {
            CFile f(path.c_str(), CFile::modeRead);
            CArchive ar(&f, CArchive::load);
            back.Serialize(ar);
        }
        benchmark::DoNotOptimize(back.GetData());
    }
    RemoveFile(path.c_str());
    Pairs out;
    for (INT_PTR i = 0; i < back.GetSize(); ++i)
        out.emplace_back(back[i].a, back[i].b);
    Verify(st, out, in);
}

void BM_SetFileBoost(benchmark::State& st)
{
    const Pairs& in = FilePairs();
    const std::string path = ScratchPath("boost");
    Pairs back;
    for (auto _ : st) {
        {
            // The stream is declared first, so it outlives the archive and is closed at the end of
            // the block. All bytes have been handed to the system before the file is opened for
            // reading.
            std::ofstream os(path, std::ios::binary | std::ios::trunc);
            boost::archive::binary_oarchive oa(os);
            oa << in;
        }
        {
            std::ifstream is(path, std::ios::binary);
            boost::archive::binary_iarchive ia(is);
            ia >> back;
        }
        benchmark::DoNotOptimize(back.data());
    }
    std::remove(path.c_str());
    Verify(st, back, in);
}

// The floor of the form: the same 32-byte records (count form, then
// records) written to the file and read back with plain POSIX calls in one
// step each, without converting anything.
void BM_SetFileRaw(benchmark::State& st)
{
    const Pairs& in = FilePairs();
    const std::string path = ScratchPath("raw");
    // 8 bytes for the count and 32 for each interval, 32,000,008 bytes for 1e6 intervals. The
    // buffer is filled before the loop, so only the file calls are timed.
    std::vector<unsigned char> bytes(8 + 32 * in.size()), back(bytes.size());
    for (size_t i = 0; i < in.size(); ++i) {
        // The two limits sit 8 and 16 bytes into their record. For i = 1 the record starts at 40,
        // so they go to 48 and 56.
        std::memcpy(&bytes[8 + 32 * i + 8], &in[i].first, 8);
        std::memcpy(&bytes[8 + 32 * i + 16], &in[i].second, 8);
    }
    for (auto _ : st) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // A short write counts as a failure too, since the whole buffer has to go out in one call.
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
            st.SkipWithError("write failed");
        ::close(fd);
        fd = ::open(path.c_str(), O_RDONLY);
        if (fd < 0 || ::read(fd, back.data(), back.size()) != ssize_t(back.size()))
            st.SkipWithError("read failed");
        ::close(fd);
        benchmark::DoNotOptimize(back.data());
    }
    std::remove(path.c_str());
}

} // namespace

// RatioReporter pairs runs by the name without its label, so "rg_1e5" must be spelled alike in all
// three lines. The label "ours" marks the side that is divided by each peer.
BENCHMARK(BM_RgOurs)->Name("rg_1e5:ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RgBoost)->Name("rg_1e5:boost")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RgCereal)->Name("rg_1e5:cereal")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetFileOurs)->Name("set_r1_file_1e6:ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetFileBoost)->Name("set_r1_file_1e6:boost")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetFileRaw)->Name("set_r1_file_1e6:raw_records")->Unit(benchmark::kMillisecond);
