#pragma once
// Texto Qt a partir do UTF-16 do banco e do motor, e o inverso.
#include <QString>

#include <string>
#include <string_view>

namespace velmora {

inline QString QTexto(std::u16string_view t) { return QString::fromUtf16(t.data(), static_cast<qsizetype>(t.size())); }
inline std::u16string U16(const QString& t) { return t.toStdU16String(); }

} // namespace velmora
