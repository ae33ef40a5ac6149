#include "export/fontes_embutidas.h"

#include <QByteArray>
#include <QResource>
#include <QString>

#include <array>
#include <mutex>
#include <stdexcept>
#include <string>

// O recurso vive numa biblioteca estática: sem esta referência o ligador deixava-o de fora.
static void IniciarRecursoFontes() { Q_INIT_RESOURCE(fontes); }

namespace velmora {

namespace {

constexpr std::size_t NumFontes = std::size(TodasAsFontesEmbutidas);

// Pela ordem de FonteEmbutida; os nomes de export/fontes.cmake.
constexpr std::array<std::string_view, NumFontes> Nomes = {
    "tahoma.ttf",          "tahomabd.ttf",   "LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
    "Carlito-Regular.ttf", "DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
};

// Cada fonte procura-se no recurso só quando é pedida: até lá nenhuma página dela entra na memória.
struct Fonte {
    std::once_flag procurada;
    std::string_view bytes;
    QByteArray descomprimida; // só se o recurso tiver sido comprimido, contra export/fontes.cmake
};

Fonte& Procurar(FonteEmbutida fonte)
{
    static std::array<Fonte, NumFontes> fontes;
    const std::size_t i = static_cast<std::size_t>(fonte);
    Fonte& f = fontes.at(i);
    std::call_once(f.procurada, [&f, i] {
        static std::once_flag iniciado;
        std::call_once(iniciado, IniciarRecursoFontes);
        const QResource r(QStringLiteral(":/fontes/") + QString::fromLatin1(Nomes[i].data(), Nomes[i].size()));
        if (!r.isValid())
            throw std::runtime_error("Fonte embutida em falta: " + std::string(Nomes[i]));
        if (r.compressionAlgorithm() == QResource::NoCompression) {
            f.bytes = {reinterpret_cast<const char*>(r.data()), static_cast<std::size_t>(r.size())};
        } else {
            f.descomprimida = r.uncompressedData();
            f.bytes = {f.descomprimida.constData(), static_cast<std::size_t>(f.descomprimida.size())};
        }
    });
    return f;
}

} // namespace

std::string_view BytesFonte(FonteEmbutida fonte)
{
    return Procurar(fonte).bytes;
}

std::string_view NomeFonte(FonteEmbutida fonte)
{
    return Nomes.at(static_cast<std::size_t>(fonte));
}

} // namespace velmora
