#pragma once
// Conversões de texto das exportações: as de base/, com os nomes que csv.cpp e o PDF usam.
#include "base/utf8.h"

namespace velmora::exportar_interno {

using base::AcrescentarUtf8;
using base::ProximoPontoCodigo;
using base::Utf8;

} // namespace velmora::exportar_interno
