/*
 * Tests the code page 932 conversions between narrow and wide text. The committed tables are
 * checked character by character in both directions. Parameterised cases cover round trips, the
 * decoding of malformed bytes and the encoding of characters the code page lacks, and the UTF-8
 * bridge gets its own test. The codepage helpers are then checked against each other on random
 * texts. Finally, conversions made on a fresh thread are compared with those made on a thread that
 * has first converted thousands of other texts.
 */
#include "text/text_conversion.h"

#include <gtest/gtest.h>

#include <ostream>

#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "text/code_page.h"
#include "text/code_page_rules.h"
#include "text/cp932_table.h"

namespace tarnwick {
namespace {


// A table code above 0xFF is a two-byte character, lead byte first: 0x82A0 gives "\x82\xA0" and
// 0x41 gives "A".
std::string bytesOf(unsigned long code) {
    std::string s;
    if (code > 0xFF) s += static_cast<char>(code >> 8);
    s += static_cast<char>(code & 0xFF);
    return s;
}

using testdata::readPairs;

TEST(Cp932Table, EveryEntryDecodesToItsCharacter) {
    const auto table = readPairs("cp932.txt");
    // The expected count guards against a changed or cut-short data file passing with fewer
    // characters checked.
    ASSERT_EQ(table.size(), 7915u);
    int failures = 0;
    for (const auto& [bytes, unicode] : table) {
        if (bytes == 0) continue;  // the NUL byte ends the text
        const WideText wide = toWideString(bytesOf(bytes));
        // Only the first nine failures are reported, since ++failures < 10 is false from the tenth
        // on; the final EXPECT_EQ still sees the full count.
        if (wide != WideText(1, static_cast<wchar_t>(unicode)) && ++failures < 10) {
            ADD_FAILURE() << std::hex << "0x" << bytes << " gave " << (wide.empty() ? 0 : wide[0]);
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(Cp932Table, EveryCharacterEncodesToItsPreferredBytes) {
    std::map<unsigned long, unsigned long> preferred;  // unicode -> bytes
    // This file lists unicode first, the reverse of cp932.txt. A character with several byte forms
    // must encode to the form listed here, and any other character to its bytes from cp932.txt.
    for (const auto& [unicode, bytes] : readPairs("cp932-preferred.txt")) preferred[unicode] = bytes;
    ASSERT_EQ(preferred.size(), 396u);
    int failures = 0;
    for (const auto& [bytes, unicode] : readPairs("cp932.txt")) {
        // Skipping U+0000 keeps the zero that ends a wide text out of the check.
        if (unicode == 0) continue;
        const auto it = preferred.find(unicode);
        const std::string expected = bytesOf(it == preferred.end() ? bytes : it->second);
        const NarrowText narrow = toNarrowString(WideText(1, static_cast<wchar_t>(unicode)));
        if (narrow != expected && ++failures < 10) ADD_FAILURE() << std::hex << "U+" << unicode;
    }
    EXPECT_EQ(failures, 0);
}

struct ConversionCase {
    const char* name;
    NarrowText narrow;
    WideText wide;
};
// ctest and failures name the case, not its bytes.
void PrintTo(const ConversionCase& c, std::ostream* os) { *os << c.name; }

class RoundTrip : public testing::TestWithParam<ConversionCase> {};

// Each case must hold in both directions, so the narrow and wide forms map one to one for these
// inputs.
TEST_P(RoundTrip, BothDirections) {
    EXPECT_EQ(toWideString(GetParam().narrow), GetParam().wide);
    EXPECT_EQ(toNarrowString(GetParam().wide), GetParam().narrow);
}

INSTANTIATE_TEST_SUITE_P(Conversion, RoundTrip,
                         testing::Values(ConversionCase{"empty", "", L""},
                                         ConversionCase{"ascii", "abc 123\r\n", L"abc 123\r\n"},
                                         ConversionCase{"hiragana", "\x82\xA0", L"\u3042"},
                                         ConversionCase{"halfwidthKatakana", "\xB1", L"\uFF71"},
                                         ConversionCase{"mixed", "a\x93\x8C\x8B\x9E" "b", L"a\u6771\u4EACb"},
                                         ConversionCase{"yenIsBackslash", "\\", L"\\"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OneWayCase {
    const char* name;
    NarrowText narrow;
    WideText wide;
};
// ctest and failures name the case, not its bytes.
void PrintTo(const OneWayCase& c, std::ostream* os) { *os << c.name; }

class Decoding : public testing::TestWithParam<OneWayCase> {};
TEST_P(Decoding, ToWide) { EXPECT_EQ(toWideString(GetParam().narrow), GetParam().wide); }

// Decoding bad input replaces rather than stops. A lone lead byte at the end, or one before a byte
// that cannot trail, gives U+FFFD, and the byte after it decodes on its own. An unassigned pair
// such as 0x85 0x40 gives one U+FFFD, not two.
INSTANTIATE_TEST_SUITE_P(
    Conversion, Decoding,
    testing::Values(OneWayCase{"zeroCutsShort", std::string("ab\0cd", 5), L"ab"},
                    OneWayCase{"loneLeadByteAtEnd", "a\x82", L"a\uFFFD"},
                    OneWayCase{"invalidSingleByteGoesOn", "a\x80" "b\xA0" "c", L"a\uFFFDb\uFFFDc"},
                    OneWayCase{"unassignedPairIsOneCharacter", "\x85\x40z", L"\uFFFDz"},
                    OneWayCase{"leadByteBeforeNonTrail", "\x82\x0A" "b", L"\uFFFD\nb"}),
    [](const auto& info) { return std::string(info.param.name); });

class Encoding : public testing::TestWithParam<OneWayCase> {};
TEST_P(Encoding, ToNarrow) { EXPECT_EQ(toNarrowString(GetParam().wide), GetParam().narrow); }

// Each character code page 932 cannot hold becomes one "?", including U+FFFD itself. So these
// cases do not round-trip.
INSTANTIATE_TEST_SUITE_P(
    Conversion, Encoding,
    testing::Values(OneWayCase{"zeroCutsShort", "ab", WideText(L"ab\0cd", 5)},
                    OneWayCase{"unrepresentableIsQuestionMark", "a?b?c", L"a\u00E9b\U0001F600c"},
                    OneWayCase{"replacementCharacter", "?", L"\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Bridge, ConvertsBothWaysAndMarksWhatCp932Lacks) {
    EXPECT_EQ(utf8ToCodePage932("\xE3\x81\x82" "a"), "\x82\xA0" "a");
    // é has no code page 932 form, so the bridge gives the same "?" as toNarrowString.
    EXPECT_EQ(utf8ToCodePage932("\xC3\xA9"), "?");
    EXPECT_EQ(codePage932ToUtf8("\x82\xA0\r\n"), "\xE3\x81\x82\r\n");
    // Unlike toWideString, the bridge keeps zero bytes: it carries whole texts.
    EXPECT_EQ(codePage932ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

// A thread remembers the characters it has converted: a text must convert
// the same after thousands of others as on a thread that met none of them.
// Counting by runs of lead bytes gives what a conversion makes, one wide
// character for each: texts of long runs of bytes that may lead, trail or both.
TEST(Conversion, CharactersCountAsTheyConvert) {
    // The length is passed so that the zero byte in the middle is kept.
    const std::string bytes("\x81\x9F\xE0\xFC\x82\x40\x7E\x7F\x80\xA0\xFD\x00a\r", 14);
    std::mt19937 random(932);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // Half of the picks come only from the first five bytes, which gives the long runs of
        // possible lead bytes. The other half come from all fourteen bytes, the zero byte
        // included.
        for (std::size_t n = random() % 40; n > 0; --n) text += bytes[random() % (random() % 2 == 0 ? 5 : bytes.size())];
        // The count made without decoding must equal the number of wide characters decode932
        // produces.
        EXPECT_EQ(codepage::characterCount932(text.data(), text.size()),
                  codepage::decode932(text.data(), text.size()).size())
            << testing::PrintToString(text);
        std::size_t last = 0;  // the last character's bytes, stepped to one by one
        // Stepping by characterBytes932 leaves `last` as the size of the final character. On an
        // empty text it stays 0, so text.back() below is never read.
        for (std::size_t at = 0; at < text.size(); at += last) last = codepage::characterBytes932(text.data() + at, text.size() - at);
        // endsInLoneLeadByte932 must hold exactly when the final character is a single byte that
        // could lead a pair.
        EXPECT_EQ(codepage::endsInLoneLeadByte932(text.data(), text.size()),
                  last == 1 && codepage::isLeadByte932(static_cast<unsigned char>(text.back())))
            << testing::PrintToString(text);
    }
}

TEST(Conversion, WhatAThreadHasConvertedBeforeChangesNothing) {
    const std::string edges = std::string("\0\n\r ~az\x7F\x80\x81\x82\x85\x9F\xA0\xA1\xDF\xE0\xEA\xFC\xFD\xFE\xFF", 23) +
                              "\x40\x7E\x9E\xA0";
    const std::vector<long> wideEdges = {0, 'a', 0x7F, 0x80, 0xA5, 0x3042, 0x5343, 0xF8F0, 0xFF10,
                                         0xFFFD, 0xFFFF, 0xD800, 0x1F600, 0x20B9F, -1};
    std::mt19937 random(20261213);
    std::vector<std::string> narrow(3000);
    std::vector<WideText> wide(narrow.size());
    for (std::size_t i = 0; i < narrow.size(); ++i) {
        const std::size_t length = random() % 12;
        for (std::size_t k = 0; k < length; ++k) {
            // One position in three gets a random byte; the rest get bytes from the edges list.
            narrow[i] += random() % 3 == 0 ? static_cast<char>(random() % 256) : edges[random() % edges.size()];
            // Likewise, one wide character in three is random below 0x10000, and the others come
            // from wideEdges.
            wide[i] += static_cast<wchar_t>(random() % 3 == 0 ? static_cast<long>(random() % 0x10000)
                                                              : wideEdges[random() % wideEdges.size()]);
        }
    }
    std::vector<WideText> decodedAlone(narrow.size());
    std::vector<NarrowText> encodedAlone(narrow.size());
    // Every tenth text is converted on a new thread that is joined at once. That thread has
    // converted nothing else, which gives the reference result.
    for (std::size_t i = 0; i < narrow.size(); i += 10) {  // each on a thread of its own, which met nothing before
        std::thread([&, i] {
            decodedAlone[i] = codepage::decode932(narrow[i].data(), narrow[i].size());
            encodedAlone[i] = codepage::encode932(wide[i].data(), wide[i].size());
        }).join();
    }
    std::thread([&] {
        // Every text is converted here, so this thread has built up state from all 3000 texts.
        // Only every tenth result is compared against its reference.
        for (std::size_t i = narrow.size(); i-- > 0;) {  // all of them, those alone last
            const WideText decoded = codepage::decode932(narrow[i].data(), narrow[i].size());
            const NarrowText encoded = codepage::encode932(wide[i].data(), wide[i].size());
            if (i % 10 != 0) continue;
            EXPECT_EQ(decoded, decodedAlone[i]) << testing::PrintToString(narrow[i]);
            EXPECT_EQ(encoded, encodedAlone[i]) << i;
        }
    }).join();
}

}  // namespace
}  // namespace tarnwick
