#!/usr/bin/python3
"""Joga uma série inteira só pela tecnologia de apoio (AT-SPI), como um leitor de ecrã:
carrega em Jogar, confirma o diálogo, lê cada pergunta e as quatro respostas e prime uma.
Sai com 0 se as 20 perguntas foram lidas e respondidas."""
import sys
import time

import pyatspi

NOME_PROGRAMA = "Velmora Quiz"


def procurar(raiz, aceitar, profundidade=0):
    if raiz is None or profundidade > 40:
        return None
    try:
        if aceitar(raiz):
            return raiz
        for i in range(raiz.childCount):
            achado = procurar(raiz.getChildAtIndex(i), aceitar, profundidade + 1)
            if achado is not None:
                return achado
    except Exception:
        return None
    return None


def todos(raiz, aceitar, saida=None, profundidade=0):
    saida = [] if saida is None else saida
    if raiz is None or profundidade > 40:
        return saida
    if aceitar(raiz):
        saida.append(raiz)
    for i in range(raiz.childCount):
        todos(raiz.getChildAtIndex(i), aceitar, saida, profundidade + 1)
    return saida


def esperar(funcao, segundos=20.0):
    fim = time.time() + segundos
    while time.time() < fim:
        valor = funcao()
        if valor:
            return valor
        time.sleep(0.1)
    return None


def visivel(o):
    return o.getState().contains(pyatspi.STATE_SHOWING)


def premir(o):
    acao = o.queryAction()
    for i in range(acao.nActions):
        if acao.getName(i) in ("Press", "press", "click"):
            acao.doAction(i)
            return
    acao.doAction(0)


def programa():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == NOME_PROGRAMA:
            return app
    return None


def main():
    app = esperar(programa)
    if app is None:
        print("o programa não apareceu no AT-SPI")
        return 1
    botao = lambda nome: (lambda o: o.getRole() == pyatspi.ROLE_PUSH_BUTTON and o.name == nome and visivel(o))
    jogar = esperar(lambda: procurar(app, botao("Jogar")))
    if jogar is None:
        print("sem botão Jogar")
        return 1
    premir(jogar)
    ok = esperar(lambda: procurar(app, botao("OK")))
    if ok is None:
        print("o diálogo de categorias não abriu")
        return 1
    premir(ok)
    respondidas = 0
    for pergunta in range(20):
        escolhas = esperar(lambda: (lambda l: l if len(l) == 4 and all(e.name != e.description for e in l) else None)(
            todos(app, lambda o: o.getRole() == pyatspi.ROLE_PUSH_BUTTON and visivel(o)
                  and (o.description or "").startswith("Resposta "))))
        if escolhas is None:
            print("pergunta %d: as quatro respostas não estão à vista" % (pergunta + 1))
            return 1
        enunciado = esperar(lambda: procurar(app, lambda o: (o.description or "") == "Pergunta" and visivel(o)
                                             and bool(o.name)), 5)
        if enunciado is None:
            print("pergunta %d: sem texto" % (pergunta + 1))
            return 1
        escolhas.sort(key=lambda o: o.description)
        nomes = [e.name for e in escolhas]
        if any(not n for n in nomes):
            print("pergunta %d: resposta sem nome" % (pergunta + 1))
            return 1
        print("%2d. %s -> %s" % (pergunta + 1, enunciado.name, " | ".join(nomes)))
        premir(escolhas[pergunta % 4])
        # A ação volta logo; a resposta conta quando o progresso da barra de estado a mostra.
        progresso = "%d/20" % (pergunta + 1)
        if not esperar(lambda: procurar(app, lambda o: (o.description or "") == "Progresso da série"
                                        and o.name == progresso), 10):
            print("pergunta %d: a resposta não foi contada" % (pergunta + 1))
            return 1
        respondidas += 1
    print("respondidas:", respondidas)
    return 0 if respondidas == 20 else 1


if __name__ == "__main__":
    sys.exit(main())
