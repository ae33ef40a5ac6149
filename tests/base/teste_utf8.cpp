// UTF-16 para UTF-8 contra bytes escritos à mão: cada comprimento de sequência nas suas pontas,
// pares de sucedâneos e sucedâneos soltos (U+FFFD, sem engolir o carácter seguinte).
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora::base {
namespace {

// Renders each byte as two uppercase hex digits followed by a space. When the EXPECT_EQ below
// fails, it then shows exactly which byte differs instead of printing raw bytes.
std::string Hex(const std::string& s) {
    static const char digitos[] = "0123456789ABCDEF";
    std::string r;
    for (unsigned char c : s) {
        // c is an unsigned char, so c >> 4 is always 0 to 15 and indexes digitos without sign
        // extension. For example, byte 200 gives C from 200 >> 4 = 12 and 8 from 200 & 15.
        r += digitos[c >> 4];
        r += digitos[c & 15];
        r += ' ';
    }
    return r;
}

TEST(Utf8, CadaFormaDeCodificar) {
    const struct {
        const char* descricao;
        std::u16string texto;
        std::string bytes;
    } casos[] = {
        {"vazio", u"", ""},
        {"ASCII até U+007F", u"Capitais\u007F", "Capitais\x7F"},
        {"dois bytes, de U+0080 a U+07FF", u"\u0080\u00A0A\u00E7\u00E3o\u07FF", "\xC2\x80\xC2\xA0" "A\xC3\xA7\xC3\xA3o\xDF\xBF"},
        {"três bytes, de U+0800 a U+FFFF", u"\u0800\u2019\uFFFD\uFFFF", "\xE0\xA0\x80\xE2\x80\x99\xEF\xBF\xBD\xEF\xBF\xBF"},
        {"par de sucedâneos: quatro bytes", u"a\U0001F600b", "a\xF0\x9F\x98\x80" "b"},
        {"o último ponto de código", u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
        {"o primeiro fora do plano básico", u"\U00010000", "\xF0\x90\x80\x80"},
        {"alto solto no fim", std::u16string{u'x', char16_t(0xD83D)}, "x\xEF\xBF\xBD"},
        {"baixo solto", std::u16string{char16_t(0xDE00), u'a'}, "\xEF\xBF\xBD" "a"},
        {"alto seguido de outra coisa", std::u16string{char16_t(0xD83D), u'x'}, "\xEF\xBF\xBD" "x"},
        {"dois altos e um baixo", std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
         "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    // Both sides go through Hex, so the comparison stays byte-exact, and the failure output shows
    // the case description next to both byte lists.
    for (const auto& c : casos)
        EXPECT_EQ(Hex(Utf8(c.texto)), Hex(c.bytes)) << c.descricao;
}

TEST(Utf8, AcrescentarJuntaAoQueJaLaEsta) {
    std::string destino = "Orbek_";
    AcrescentarUtf8(destino, u"Liga dos Campeões");
    // This overload takes a single char32_t code point. Like the string call above, it appends
    // after the bytes already in destino rather than replacing them.
    AcrescentarUtf8(destino, U'\u20AC');
    EXPECT_EQ(destino, "Orbek_Liga dos Campe\xC3\xB5" "es\xE2\x82\xAC");
}

} // namespace
} // namespace velmora::base
