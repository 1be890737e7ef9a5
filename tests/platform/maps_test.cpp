/*
 * Checks the pointer-keyed and string-keyed hash maps through their public calls, chiefly by
 * comparing them with a standard container that went through the same changes. Values are small
 * integers dressed as pointers, so an expected value can be computed from a step or key number.
 * Walks follow one protocol: GetStartPosition gives a position, and GetNextAssoc hands out an
 * entry and moves the position on until it is null. The later tests vary key length, embedded
 * zeros and removals, because these decide how string keys are stored and compared.
 */
#include "support/throws.h"

#include <ymbase/platform/maps.h>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

using namespace YM;

using ymtest::ThrowsInvalidArg;

namespace {

// The result is a number in pointer form and is never dereferenced here, just stored and compared.
void* P(std::uintptr_t i)
{
    return reinterpret_cast<void*>(i);
}

// Copies the map into an ordered std::map, so a hash-ordered walk can be compared with a model by
// ==. emplace reports false when the key is already there, which exposes an entry handed out
// twice.
std::map<void*, void*> Walk(const CMapPtrToPtr& m)
{
    std::map<void*, void*> seen;
    POSITION pos = m.GetStartPosition();
    while (pos) {
        void *k, *v;
        m.GetNextAssoc(pos, k, v);
        EXPECT_TRUE(seen.emplace(k, v).second) << "visited twice: " << k;
    }
    return seen;
}

} // namespace

// The map against a reference model through random inserts, replacements and
// removals, with growth and tombstone reuse; every walk visits each entry once.
TEST(MapPtrToPtr, MatchesModelAndWalksEveryEntryOnce)
{
    CMapPtrToPtr m;
    std::map<void*, void*> model;
    // The fixed seed gives the same sequence of operations on every run, so a failure can be
    // repeated.
    std::mt19937 rng(7);
    for (int step = 0; step < 20000; ++step) {
        // Aligned keys like real pointers, null included.
        void* k = P(std::uintptr_t(rng() % 3000) * 16);
        // Half of the steps store, a quarter remove and a quarter look up. With 3000 possible keys
        // and 20000 steps, a key comes up nearly seven times on average, so replacing and
        // re-inserting are common.
        switch (rng() % 4) {
        case 0:
        case 1:
            m.SetAt(k, P(step));
            model[k] = P(step);
            break;
        case 2:
            EXPECT_EQ(m.RemoveKey(k), model.erase(k) == 1);
            break;
        default: {
            // Stored values are step numbers up to 19999, so 0xdead (57005) cannot be mistaken for
            // one of them.
            void* v = P(0xdead);
            const bool found = m.Lookup(k, v);
            auto it = model.find(k);
            ASSERT_EQ(found, it != model.end());
            EXPECT_EQ(v, found ? it->second : P(0xdead)); // untouched when absent
        }
        }
        if (step % 2500 == 0) {
            EXPECT_EQ(Walk(m), model);
        }
    }
    EXPECT_EQ(m.GetCount(), INT_PTR(model.size()));
    EXPECT_EQ(Walk(m), model);
}

TEST(MapPtrToPtr, IndexOperatorRemoveDuringWalkAndReset)
{
    CMapPtrToPtr m;
    EXPECT_TRUE(m.IsEmpty());
    EXPECT_EQ(m.GetStartPosition(), nullptr);
    // Null is an ordinary key here, not a mark for an empty slot.
    m[nullptr] = P(1);
    m[P(8)] = P(2);
    m[P(8)] = P(3); // same slot
    EXPECT_EQ(m.GetCount(), 2);
    void* v = nullptr;
    ASSERT_TRUE(m.Lookup(nullptr, v));
    EXPECT_EQ(v, P(1));
    EXPECT_EQ(m[P(16)], nullptr); // [] creates a null value
    EXPECT_EQ(m.GetCount(), 3);

    // The keys run from 64 to 64000 and miss 0, 8 and 16, so the map ends up with 3 + 1000 = 1003
    // entries.
    for (std::uintptr_t i = 1; i <= 1000; ++i)
        m.SetAt(P(i * 64), P(i));
    // Removing the entry just visited keeps the walk exact.
    std::set<void*> visited;
    // GetNextAssoc has moved pos on before RemoveKey runs, so the entry being removed is already
    // behind the walk.
    POSITION pos = m.GetStartPosition();
    while (pos) {
        void *k, *val;
        m.GetNextAssoc(pos, k, val);
        EXPECT_TRUE(visited.insert(k).second);
        m.RemoveKey(k);
    }
    EXPECT_EQ(visited.size(), 1003u);
    EXPECT_TRUE(m.IsEmpty());

    m.InitHashTable(5000);
    // Read before the fill, to be compared with the size after 5000 inserts.
    const UINT size = m.GetHashTableSize();
    EXPECT_GE(size, 5000u);
    for (std::uintptr_t i = 0; i < 5000; ++i)
        m.SetAt(P(i), P(i));
    EXPECT_EQ(m.GetHashTableSize(), size); // no growth after InitHashTable
    m.RemoveAll();
    EXPECT_EQ(m.GetCount(), 0);
    EXPECT_FALSE(m.Lookup(P(3), v));

    // GetNextAssoc updates the position it is given, so the null has to be a variable rather than
    // a literal.
    POSITION null = nullptr;
    void *k, *val;
    EXPECT_TRUE(ThrowsInvalidArg([&] { m.GetNextAssoc(null, k, val); }));
}

TEST(MapStringToPtr, ExactKeysAndWalk)
{
    CMapStringToPtr m;
    // Includes keys that are prefixes of one another and a pair differing in case. The
    // embedded-zero key needs its length of 6 spelled out, since building it from a plain C string
    // would stop after "nul".
    const std::string keys[] = {"", "a", "A", "ab", "abc", "abcdefgh", "abcdefghi", "abcdefghijklmnopq",
                                std::string("nul\0in", 6), std::string(100, 'x')};
    std::uintptr_t i = 1;
    for (const auto& k : keys)
        m.SetAt(k, P(i++));
    EXPECT_EQ(m.GetCount(), 10);
    i = 1;
    for (const auto& k : keys) {
        void* v = nullptr;
        ASSERT_TRUE(m.Lookup(k, v)) << k;
        EXPECT_EQ(v, P(i++));
    }
    void* v = nullptr;
    EXPECT_FALSE(m.Lookup("abcd", v));
    EXPECT_FALSE(m.Lookup("nul", v)); // the embedded zero is part of the key
    // A null C string counts as absent for Lookup and RemoveKey, but SetAt throws because there is
    // no key to store.
    EXPECT_FALSE(m.Lookup(static_cast<const char*>(nullptr), v));
    EXPECT_FALSE(m.RemoveKey(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(ThrowsInvalidArg([&] { m.SetAt(static_cast<const char*>(nullptr), v); }));
    EXPECT_TRUE(m.Lookup("a", v)); // const char* form
    // "a" is the second key in the array, hence the value 2.
    EXPECT_EQ(v, P(2));

    std::set<std::string> seen;
    POSITION pos = m.GetStartPosition();
    while (pos) {
        std::string k;
        void* val;
        m.GetNextAssoc(pos, k, val);
        EXPECT_TRUE(seen.insert(k).second) << k;
    }
    EXPECT_EQ(seen, std::set<std::string>(std::begin(keys), std::end(keys)));

    EXPECT_TRUE(m.RemoveKey("A"));
    EXPECT_FALSE(m.RemoveKey("A"));
    EXPECT_TRUE(m.Lookup("a", v));
    m["new"] = P(42);
    EXPECT_TRUE(m.Lookup(std::string("new"), v));
    EXPECT_EQ(v, P(42));
}

TEST(MapStringToPtr, ManyKeysSurviveGrowthAndRemoval)
{
    CMapStringToPtr m;
    for (int i = 0; i < 5000; ++i)
        m.SetAt("key" + std::to_string(i), P(std::uintptr_t(i)));
    // Removes the 2500 even-numbered keys, so the inserts that follow go into a table with many
    // vacated slots.
    for (int i = 0; i < 5000; i += 2)
        EXPECT_TRUE(m.RemoveKey("key" + std::to_string(i)));
    for (int i = 0; i < 5000; ++i)
        m.SetAt("more" + std::to_string(i), P(1));
    EXPECT_EQ(m.GetCount(), 2500 + 5000);
    for (int i = 0; i < 5000; ++i) {
        void* v = nullptr;
        EXPECT_EQ(m.Lookup("key" + std::to_string(i), v), i % 2 == 1);
        if (i % 2 == 1) {
            EXPECT_EQ(v, P(std::uintptr_t(i)));
        }
    }
}

TEST(MapStringToPtr, KeysDifferingInOneByteAtAnyPlace)
{
    // Keys of every length up to 40, each against the same key with one byte
    // changed at every place: short keys are compared inline, long ones not.
    using Traits = detail::StringKeyTraits;
    for (std::size_t n = 0; n <= 40; ++n) {
        const std::string key(n, 'k');
        EXPECT_TRUE(Traits::Eq(key, std::string(n, 'k'))) << n;
        // The first n bytes agree and just the length differs, so a comparison that ignored length
        // would fail here.
        EXPECT_FALSE(Traits::Eq(key, std::string(n + 1, 'k'))) << n;
        for (std::size_t at = 0; at < n; ++at) {
            std::string other = key;
            other[at] = 'K';
            EXPECT_FALSE(Traits::Eq(key, other)) << n << " " << at;
        }
    }
    CMapStringToPtr m;
    for (std::size_t n = 1; n <= 40; ++n)
        for (std::size_t at = 0; at < n; ++at) {
            std::string k(n, 'k');
            k[at] = 'K';
            // at stays below 40, so n * 100 + at is unique: length 12 with place 3 gives 1203.
            m.SetAt(k, P(n * 100 + at));
        }
    for (std::size_t n = 1; n <= 40; ++n) {
        void* v = nullptr;
        // The unchanged key has the length of n stored keys and differs from each by a single
        // byte, yet must not be found.
        EXPECT_FALSE(m.Lookup(std::string(n, 'k'), v)) << n;
        for (std::size_t at = 0; at < n; ++at) {
            std::string k(n, 'k');
            k[at] = 'K';
            ASSERT_TRUE(m.Lookup(k, v));
            EXPECT_EQ(v, P(n * 100 + at));
        }
    }
}

TEST(MapStringToPtr, KeysOfEveryLengthSurviveGrowthWalkAndRemoval)
{
    // Keys from empty to well past the length kept inside the table, with
    // bytes that differ only near the end and embedded zeros; enough of them
    // that the table grows (and moves every key) several times.
    std::map<std::string, void*> model;
    CMapStringToPtr m;
    for (std::size_t n = 0; n <= 80; ++n)
        for (char last : {'a', 'b', '\0'}) {
            std::string k(n, 'x');
            // For length 0 the three variants are the same empty key. The emplace below accepts it
            // once, so the map holds 1 + 80 * 3 = 241 entries.
            if (n > 0)
                k[n - 1] = last;
            // For lengths 1 and 2, n / 2 is the index of the last byte, and the zero would wipe
            // out the difference just written.
            if (n > 2)
                k[n / 2] = '\0';
            void* v = P(model.size() + 1);
            if (model.emplace(k, v).second)
                m.SetAt(k, v);
        }
    ASSERT_EQ(m.GetCount(), INT_PTR(model.size()));
    std::map<std::string, void*> walked;
    for (POSITION pos = m.GetStartPosition(); pos;) {
        std::string k;
        void* v = nullptr;
        m.GetNextAssoc(pos, k, v);
        EXPECT_TRUE(walked.emplace(k, v).second) << k.size();
    }
    EXPECT_EQ(walked, model);
    for (const auto& [k, v] : model) {
        void* got = nullptr;
        ASSERT_TRUE(m.Lookup(k, got)) << k.size();
        EXPECT_EQ(got, v);
        // No stored key ends in 'y', so the longer key must be absent although it starts with a
        // stored one.
        EXPECT_FALSE(m.Lookup(k + "y", got)) << k.size();
    }
    for (const auto& [k, v] : model) {
        if (k.size() % 2 == 1) {
            EXPECT_TRUE(m.RemoveKey(k));
        }
    }
    for (const auto& [k, v] : model) {
        void* got = nullptr;
        EXPECT_EQ(m.Lookup(k, got), k.size() % 2 == 0) << k.size();
    }
}
