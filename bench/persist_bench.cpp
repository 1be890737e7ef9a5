// The persistence engine against its peers: 1e5 named doubles at full
// precision stored into text, loaded from text, and both in a row, through
// PCExBase, Boost.Serialization's XML archives, cereal's XML archive and a
// plain pugixml program building and reading the same document (the floor of
// a DOM); and loading 1e3, 1e4 and 1e5 same-named siblings by index, with the
// growth from one size to the next printed as a ratio.
#include <ymbase/persist/pcex_base.h>

#include <benchmark/benchmark.h>
#include <boost/archive/xml_iarchive.hpp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <cereal/archives/xml.hpp>
#include <pugixml.hpp>

#include <malloc.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace YM;

namespace {

// Measures how fast named doubles go out to XML text and come back, and how fast same-named
// siblings are found by index. The first group shares the names and values from TheData: each
// iteration writes a whole document, reads it again, and after the loop Verify compares the result
// with the source. The second group parses a text from SiblingsText once and times the reading
// alone. Register builds the names and ties the functions to their sizes during static
// initialisation.
constexpr size_t kCount = 100000;

// glibc's allocator moves its thresholds for returning memory to the system
// as a process frees large blocks, so the same case runs up to twice as long
// (page faults) depending on which cases ran before it. Fixed thresholds that
// keep freed memory give every case, ours and the peers', the same warm heap.
const int kWarmHeap = (mallopt(M_MMAP_THRESHOLD, 32 << 20), mallopt(M_TRIM_THRESHOLD, 256 << 20), 0);

struct Data {
    std::vector<std::string> names;
    std::vector<double> values;
    Data()
    {
        std::mt19937_64 rng(5);
        std::uniform_real_distribution<double> dist(-1e6, 1e6);
        for (size_t i = 0; i < kCount; ++i) {
            char buf[16];
            // The longest name, v99999, needs 7 bytes with its terminator, so the buffer is ample.
            std::snprintf(buf, sizeof buf, "v%zu", i);
            names.push_back(buf);
            values.push_back(dist(rng));
        }
    }
};

const Data& TheData()
{
    static Data d;
    return d;
}

// The document of the plain pugixml program (below).
const std::string& StoredText();

void Verify(benchmark::State& st, const std::vector<double>& out)
{
    // The comparison is exact, so a format that loses the last bit of a value fails. It looks at
    // what the final iteration left in out.
    if (out != TheData().values)
        st.SkipWithError("values did not come back");
}

// ---- ours

std::string StoreOurs(std::vector<double>& values, const std::vector<std::string>& names)
{
    PC pc;
    // The mode decides the direction: 1 here to store, 0 in the loading code. PersistDouble is
    // called alike in both cases, so the values arrive by non-const reference even when they are
    // just written.
    pc.m_nMode = 1;
    XmlDocumentRef doc = XmlDocument::Create();
    PCExBase x(&pc, doc);
    XmlElement root = doc->CreateElement("R");
    doc->GetDocumentNode().AppendChild(root);
    // The root has to be in the document and pushed before the first value, because the values are
    // stored under the pushed element.
    x.Push(root);
    for (size_t i = 0; i < values.size(); ++i)
        x.PersistDouble(names[i].c_str(), values[i]);
    x.PopElement(false);
    return doc->GetXml();
}

void LoadOurs(const std::string& text, std::vector<double>& out, const std::vector<std::string>& names)
{
    PC pc;
    pc.m_nMode = 0;
    XmlDocumentRef doc = XmlDocument::Create();
    doc->LoadXml(text);
    PCExBase x(&pc, doc);
    x.Push(doc->GetDocumentElement());
    for (size_t i = 0; i < out.size(); ++i)
        x.PersistDouble(names[i].c_str(), out[i]);
}

// ---- Boost.Serialization

struct BoostDoubles {
    const std::vector<std::string>* names;
    std::vector<double>* values;
    template <class Ar>
    void serialize(Ar& ar, unsigned)
    {
        // Serves both directions, as & writes with an output archive and reads with an input
        // archive. No count is stored, so the vector must already have its full size when loading.
        for (size_t i = 0; i < values->size(); ++i)
            ar& boost::serialization::make_nvp((*names)[i].c_str(), (*values)[i]);
    }
};

std::string StoreBoost(std::vector<double>& values, const std::vector<std::string>& names)
{
    std::ostringstream os;
    {
        BoostDoubles doubles{&names, &values};
        boost::archive::xml_oarchive oa(os);
        oa << BOOST_SERIALIZATION_NVP(doubles);
    }
    return std::move(os).str();
}

void LoadBoost(const std::string& text, std::vector<double>& out, const std::vector<std::string>& names)
{
    std::istringstream is(text);
    BoostDoubles doubles{&names, &out};
    boost::archive::xml_iarchive ia(is);
    ia >> BOOST_SERIALIZATION_NVP(doubles);
}

// ---- cereal

std::string StoreCereal(std::vector<double>& values, const std::vector<std::string>& names)
{
    std::ostringstream os;
    {
        cereal::XMLOutputArchive oa(os);
        for (size_t i = 0; i < values.size(); ++i)
            oa(cereal::make_nvp(names[i], values[i]));
    }
    return std::move(os).str();
}

void LoadCereal(const std::string& text, std::vector<double>& out, const std::vector<std::string>& names)
{
    std::istringstream is(text);
    cereal::XMLInputArchive ia(is);
    for (size_t i = 0; i < out.size(); ++i)
        ia(cereal::make_nvp(names[i], out[i]));
}

// ---- plain pugixml: the same document, built and read directly, as a
// pugixml user writes it: the tab text node, the element, its to_chars text
// ("%.40g"'s digits), a line feed before the end tag, saved raw into a string.

struct StringWriter : pugi::xml_writer {
    std::string out;
    // pugixml may deliver the output in several chunks, so they are appended.
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

std::string StorePugixml(std::vector<double>& values, const std::vector<std::string>& names)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("R");
    for (size_t i = 0; i < values.size(); ++i) {
        root.append_child(pugi::node_pcdata).set_value("\n\t", 2);
        pugi::xml_node e = root.append_child(names[i].c_str());
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, values[i], std::chars_format::general, 40);
        e.append_child(pugi::node_pcdata).set_value(buf, size_t(r.ptr - buf));
    }
    root.append_child(pugi::node_pcdata).set_value("\n", 1);
    StringWriter w;
    doc.save(w, "", pugi::format_raw | pugi::format_no_declaration);
    return std::move(w.out);
}

void LoadPugixml(const std::string& text, std::vector<double>& out, const std::vector<std::string>& names)
{
    pugi::xml_document in;
    in.load_buffer(text.data(), text.size());
    size_t i = 0;
    for (pugi::xml_node c = in.first_child().first_child(); c && i < out.size(); c = c.next_sibling()) {
        if (c.type() != pugi::node_element || std::strcmp(c.name(), names[i].c_str()) != 0)
            continue;
        const char* t = c.child_value();
        std::from_chars(t, t + std::strlen(t), out[i++]);
    }
}

// The floor's document; the engine must store these very bytes.
const std::string& StoredText()
{
    static std::vector<double> values = TheData().values;
    static const std::string text = StorePugixml(values, TheData().names);
    return text;
}

// ---- the three cases over every peer

struct Peer {
    std::string (*store)(std::vector<double>& values, const std::vector<std::string>& names);
    void (*load)(const std::string& text, std::vector<double>& out, const std::vector<std::string>& names);
    bool ours;
};

// Stores and loads back, in each iteration.
void RoundTrip(benchmark::State& st, Peer peer)
{
    const Data& d = TheData();
    std::vector<double> values = d.values, out(kCount);
    for (auto _ : st) {
        peer.load(peer.store(values, d.names), out, d.names);
        benchmark::DoNotOptimize(out.data());
    }
    Verify(st, out);
}

void Store(benchmark::State& st, Peer peer)
{
    const Data& d = TheData();
    std::vector<double> values = d.values;
    std::string text;
    for (auto _ : st) {
        text = peer.store(values, d.names);
        benchmark::DoNotOptimize(text.data());
    }
    if (peer.ours) {
        if (text != StoredText())
            st.SkipWithError("not the floor's document");
        st.counters["goal"] = 1.0; // against the plain pugixml program; against Boost 0.5
    }
}

// Loads the peer's own stored text.
void Load(benchmark::State& st, Peer peer)
{
    const Data& d = TheData();
    std::vector<double> values = d.values, out(kCount);
    const std::string text = peer.store(values, d.names);
    for (auto _ : st) {
        peer.load(text, out, d.names);
        benchmark::DoNotOptimize(out.data());
    }
    Verify(st, out);
}

// ---- indexed siblings

std::string SiblingsText(size_t n)
{
    std::string s = "<R>";
    char buf[64];
    for (size_t i = 0; i < n; ++i) {
        // A value of i + 0.5 is exact in binary and tells which sibling it came from: sibling 0
        // holds 0.5 and sibling 999 holds 999.5.
        auto r = std::to_chars(buf, buf + sizeof buf, double(i) + 0.5, std::chars_format::general, 40);
        s += "\n\t<P>";
        s.append(buf, r.ptr);
        s += "</P>";
    }
    s += "\n</R>";
    return s;
}

void LoadIndexedOurs(benchmark::State& st, size_t n)
{
    XmlDocumentRef doc = XmlDocument::Create();
    // Parsed once outside the timing; the iterations share the document and create a new PCExBase
    // each.
    doc->LoadXml(SiblingsText(n));
    std::vector<double> out(n);
    for (auto _ : st) {
        PC pc;
        pc.m_nMode = 0;
        PCExBase x(&pc, doc);
        x.Push(doc->GetDocumentElement());
        for (size_t i = 0; i < n; ++i) {
            x.m_nChildIndex = uint16_t(i); // the one-shot index is 16-bit: the 1e5 case wraps, as for any caller
            x.PersistDouble("P", out[i]);
        }
        benchmark::DoNotOptimize(out.data());
    }
    st.SetItemsProcessed(int64_t(st.iterations() * n));
}

// With 1e5 siblings the 16-bit child index cannot name every sibling; the
// engine's GetChild takes an int and serves the large case.
void LoadIndexedOursGetChild(benchmark::State& st, size_t n)
{
    XmlDocumentRef doc = XmlDocument::Create();
    doc->LoadXml(SiblingsText(n));
    std::vector<double> out(n);
    for (auto _ : st) {
        PC pc;
        pc.m_nMode = 0;
        PCExBase x(&pc, doc);
        XmlElement root = doc->GetDocumentElement();
        x.Push(root);
        // The index is passed as an int with the parent given explicitly, so it does not go
        // through the 16-bit m_nChildIndex.
        for (size_t i = 0; i < n; ++i)
            PCExBase::ReadData(x.GetChild("P", int(i), root), &out[i], 1);
        benchmark::DoNotOptimize(out.data());
    }
    // Checks the last sibling, where a shortened index would show: for 1e5 siblings 99999.5 is
    // expected, while 99999 cut to 16 bits is 34463 and would give 34463.5. Needs n to be at least
    // 1.
    if (out[n - 1] != double(n - 1) + 0.5)
        st.SkipWithError("wrong sibling");
    st.SetItemsProcessed(int64_t(st.iterations() * n));
}

void LoadIndexedPugixml(benchmark::State& st, size_t n)
{
    pugi::xml_document doc;
    std::string text = SiblingsText(n);
    doc.load_buffer(text.data(), text.size());
    std::vector<double> out(n);
    for (auto _ : st) {
        size_t i = 0;
        // Goes from one sibling to the next without counting from the start, so the whole pass is
        // linear. The index has no bound of its own and relies on the text holding exactly n
        // elements named P.
        for (pugi::xml_node c = doc.first_child().child("P"); c; c = c.next_sibling("P")) {
            const char* t = c.child_value();
            std::from_chars(t, t + std::strlen(t), out[i++]);
        }
        benchmark::DoNotOptimize(out.data());
    }
    st.SetItemsProcessed(int64_t(st.iterations() * n));
}

std::string Name(const char* group, const char* tag, const char* label)
{
    char buf[96];
    // snprintf cuts a longer name off at the buffer size; the names used here are far shorter.
    std::snprintf(buf, sizeof buf, "%s/%s:%s", group, tag, label);
    return buf;
}

void Register()
{
    const std::pair<const char*, Peer> peers[] = {{"ours", {StoreOurs, LoadOurs, true}},
                                                  {"boost", {StoreBoost, LoadBoost, false}},
                                                  {"cereal", {StoreCereal, LoadCereal, false}},
                                                  {"pugixml", {StorePugixml, LoadPugixml, false}}};
    const std::pair<const char*, void (*)(benchmark::State&, Peer)> cases[] = {
        {"doubles_1e5", RoundTrip}, {"store_doubles_1e5", Store}, {"load_doubles_1e5", Load}};
    for (const auto& [group, body] : cases)
        for (const auto& [label, peer] : peers)
            benchmark::RegisterBenchmark((std::string(group) + ":" + label).c_str(),
                                         [body = body, peer = peer](benchmark::State& st) { body(st, peer); })
                ->Unit(benchmark::kMillisecond);
    const size_t sizes[] = {1000, 10000, 100000};
    const char* tags[] = {"1e3", "1e4", "1e5"};
    for (int i = 0; i < 3; ++i) {
        size_t n = sizes[i];
        const char* tag = tags[i];
        benchmark::RegisterBenchmark(Name("indexed_siblings", tag, "ours").c_str(),
                                     [n](benchmark::State& st) { LoadIndexedOursGetChild(st, n); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(Name("indexed_siblings", tag, "pugixml").c_str(),
                                     [n](benchmark::State& st) { LoadIndexedPugixml(st, n); })
            ->Unit(benchmark::kMicrosecond);
        if (n <= 65536)
            benchmark::RegisterBenchmark(Name("indexed_child_index", tag, "ours").c_str(),
                                         [n](benchmark::State& st) { LoadIndexedOurs(st, n); })
                ->Unit(benchmark::kMicrosecond);
        if (i > 0) {
            // Growth per step: the time at this size over the time at the previous one.
            size_t prev = sizes[i - 1];
            benchmark::RegisterBenchmark(Name("indexed_growth", tag, "ours").c_str(),
                                         [n](benchmark::State& st) { LoadIndexedOursGetChild(st, n); })
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(Name("indexed_growth", tag, tags[i - 1]).c_str(),
                                         [prev](benchmark::State& st) { LoadIndexedOursGetChild(st, prev); })
                ->Unit(benchmark::kMicrosecond);
        }
    }
}

// Register returns nothing, so the comma operator supplies a value for the constant whose
// initialisation makes the call.
const int registered = (Register(), 0);

} // namespace
