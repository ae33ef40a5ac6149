// As fontes embutidas no executável: cada nome dá a face certa, lida no próprio executável, e o PDF
// recorre ao DejaVu Sans do mesmo peso para o que falta à fonte principal.
#include "export/fontes.h"
#include "export/fontes_embutidas.h"

#include <QResource>
#include <QString>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace velmora;
using namespace velmora::exportar_interno;

namespace {

TEST(FontesEmbutidas, CadaNomeDaAFaceCertaSemCompressao)
{
    const std::map<FonteEmbutida, std::string> nomesPostScript = {
        {FonteEmbutida::Tahoma, "WineTahoma"},
        {FonteEmbutida::TahomaNegrito, "WineTahomaBold"},
        {FonteEmbutida::LiberationSans, "LiberationSans"},
        {FonteEmbutida::LiberationSansNegrito, "LiberationSans-Bold"},
        {FonteEmbutida::Carlito, "Carlito"},
        {FonteEmbutida::DejaVuSans, "DejaVuSans"},
        {FonteEmbutida::DejaVuSansNegrito, "DejaVuSans-Bold"},
    };
    ASSERT_EQ(nomesPostScript.size(), std::size(TodasAsFontesEmbutidas));
    std::set<std::string_view> ficheiros;
    for (FonteEmbutida f : TodasAsFontesEmbutidas) {
        const std::string_view bytes = BytesFonte(f);
        SCOPED_TRACE(std::string(NomeFonte(f)));
        EXPECT_TRUE(ficheiros.insert(NomeFonte(f)).second);
        const FaceFonte face(bytes, 0);
        EXPECT_EQ(face.NomePostScript(), nomesPostScript.at(f));
        // Sem compressão o Qt e o FreeType leem o recurso onde ele está, sem cópia.
        const QResource recurso(QStringLiteral(":/fontes/") + QString::fromUtf8(NomeFonte(f).data(), NomeFonte(f).size()));
        EXPECT_EQ(recurso.compressionAlgorithm(), QResource::NoCompression);
        EXPECT_EQ(static_cast<const void*>(recurso.data()), static_cast<const void*>(bytes.data()));
        EXPECT_EQ(BytesFonte(f).data(), bytes.data());
    }
}

TEST(FontesEmbutidas, FamiliasDoPdfERecursoDoMesmoPeso)
{
    RegistoFontes& registo = RegistoFontes::Instancia();
    const auto trinco = registo.Trancar();
    const struct {
        const char* familia;
        bool negrito;
        const char* principal;
        const char* recurso;
    } casos[] = {
        {"Tahoma", false, "WineTahoma", "DejaVuSans"},
        {"Tahoma", true, "WineTahomaBold", "DejaVuSans-Bold"},
        {"Arial", false, "LiberationSans", "DejaVuSans"},
        {"Arial", true, "LiberationSans-Bold", "DejaVuSans-Bold"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.familia) + (c.negrito ? " negrito" : ""));
        FamiliaFonte& familia = registo.Familia(c.familia, c.negrito);
        EXPECT_EQ(familia.principal().NomePostScript(), c.principal);
        EXPECT_EQ(familia.Resolver(U'a').face, &familia.principal());
        // U+0E3F (฿) não existe no Tahoma nem no Liberation Sans.
        const GlifoResolvido baht = familia.Resolver(0x0E3F);
        EXPECT_EQ(baht.face->NomePostScript(), c.recurso);
        EXPECT_NE(baht.glifo, 0u);
    }
    // O negrito do Wine tem os contornos do normal: o PDF engrossa-o; o do Liberation é verdadeiro.
    EXPECT_TRUE(registo.Familia("Tahoma", true).negritoSintetico());
    EXPECT_FALSE(registo.Familia("Arial", true).negritoSintetico());
    EXPECT_THROW(registo.Familia("Calibri", false), std::invalid_argument);
}

} // namespace
