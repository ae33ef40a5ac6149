#pragma once
// UTF-16 para UTF-8, sem Qt: as exportações escrevem os textos do banco assim, e o gerador do
// banco também. Só cabeçalho, para o gerador (que corre na máquina que compila) não ter de se
// ligar a uma biblioteca compilada para o alvo.
#include <cstddef>
#include <string>
#include <string_view>

namespace velmora::base {

// Devolve o ponto de código em s[i] e avança i; um sucedâneo solto vale U+FFFD.
inline char32_t ProximoPontoCodigo(std::u16string_view s, std::size_t& i)
{
    const char32_t c = s[i++];
    if (c >= 0xD800 && c <= 0xDBFF) {
        if (i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
            const char32_t baixo = s[i++];
            return 0x10000 + ((c - 0xD800) << 10) + (baixo - 0xDC00);
        }
        return 0xFFFD;
    }
    if (c >= 0xDC00 && c <= 0xDFFF)
        return 0xFFFD;
    return c;
}

inline void AcrescentarUtf8(std::string& destino, char32_t c)
{
    if (c < 0x80) {
        destino += static_cast<char>(c);
    } else if (c < 0x800) {
        destino += static_cast<char>(0xC0 | (c >> 6));
        destino += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        destino += static_cast<char>(0xE0 | (c >> 12));
        destino += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        destino += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        destino += static_cast<char>(0xF0 | (c >> 18));
        destino += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        destino += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        destino += static_cast<char>(0x80 | (c & 0x3F));
    }
}

inline void AcrescentarUtf8(std::string& destino, std::u16string_view s)
{
    for (std::size_t i = 0; i < s.size();)
        AcrescentarUtf8(destino, ProximoPontoCodigo(s, i));
}

inline std::string Utf8(std::u16string_view s)
{
    std::string r;
    r.reserve(s.size());
    AcrescentarUtf8(r, s);
    return r;
}

} // namespace velmora::base
