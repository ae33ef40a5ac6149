// Montagem do documento PDF 1.7: catálogo, informação, páginas e fontes embebidas em subconjunto
// (CIDFontType2 + Identity-H), escritos pelos construtores tipados de pdf_objetos.h.
#include "export/exportar.h"
#include "export/fontes.h"
#include "export/pdf_fontes.h"
#include "export/pdf_objetos.h"
#include "export/pdf_pagina.h"

#include <vector>

namespace velmora {

std::string GerarPDF(const Tabela& tabela, const OpcoesPDF& opcoes)
{
    using namespace exportar_interno;
    using namespace exportar_interno::pdf;
    // The registry lock is held for the whole export, because the faces are measured while the
    // pages are laid out and subset when the fonts are written.
    const auto trinco = RegistoFontes::Instancia().Trancar();

    EscritorPdf doc;
    // Catalog and page tree are reserved first, so each can be referenced before its dictionary is
    // known. The catalog and every page point at the tree.
    const Ref raiz = doc.Reservar();
    const Ref arvore = doc.Reservar();
    doc.Definir(raiz, Dicionario().Por("Type", Nome{"Catalog"}).Por("Pages", arvore));
    const Ref info = doc.Objeto(Dicionario()
                                    .Por("Author", Valor::Texto(opcoes.atribuicao))
                                    .Por("Creator", Valor::Texto(opcoes.atribuicao)));

    FontesDocumento fontes;
    // Laying out the table assigns a CID to every character in fontes. This must finish before
    // fontes.Escrever, which writes only the fonts used so far.
    PaginasTabela maqueta(tabela, opcoes, fontes);
    std::vector<Ref> paginas;
    for (std::size_t p = 0; p < maqueta.paginas(); ++p) {
        // Each page's content stream is written before the page dictionary that refers to it.
        const Ref conteudo = doc.Fluxo(maqueta.Conteudo(p));
        paginas.push_back(doc.Objeto(Dicionario(Dicionario::Estilo::Compacto)
                                         .Por("Type", Nome{"Page"})
                                         .Por("Parent", arvore)
                                         .Por("Contents", conteudo)));
    }

    // Tamanho e recursos herdados por todas as páginas: ficam uma só vez no nó /Pages.
    Matriz filhos;
    for (Ref p : paginas)
        filhos.Acrescentar(p);
    const Dicionario recursosFontes = fontes.Escrever(doc);
    doc.Definir(arvore, Dicionario()
                            .Por("Type", Nome{"Pages"})
                            .Por("Kids", filhos)
                            .Por("Count", paginas.size())
                            .Por("MediaBox", Matriz{0, 0, LarguraPagina, AlturaPagina})
                            .Por("Resources", Dicionario().Por("Font", recursosFontes)));
    // Serializar rejects any reserved object left undefined, so the tree must be defined above
    // before this call.
    return doc.Serializar(raiz, info);
}

} // namespace velmora
