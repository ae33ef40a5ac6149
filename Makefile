# Invólucro fino sobre o CMake. `make run` e `make test` instalam o que faltar, cada um o seu perfil
# de dependências (scripts/install-deps.sh): jogar não precisa do que só os testes usam.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
CONFIGURAR = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps deps-pacote deps-testes build run test package test-pacote bench test-windows fuzz clean

deps:
	bash scripts/install-deps.sh

deps-pacote:
	bash scripts/install-deps.sh --pacote

deps-testes:
	bash scripts/install-deps.sh --testes

build: deps
	$(CONFIGURAR)
	cmake --build $(BUILD) -j$(JOBS)

# Só o executável: quem quer jogar não espera pela compilação dos testes.
run: deps
	$(CONFIGURAR)
	cmake --build $(BUILD) -j$(JOBS) --target velmora-quiz
	./$(BUILD)/app/velmora-quiz

test: deps-testes build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j$(JOBS)
	bash scripts/test-pacote.sh $(BUILD)
	$(MAKE) test-windows

# Pacote Debian em $(BUILD)/velmora-quiz_<versão>_<arquitetura>.deb. O CPack compila tudo antes de
# instalar; compilar aqui primeiro aproveita os $(JOBS) processadores.
package: deps-pacote build
	bash scripts/pacote.sh $(BUILD)

test-pacote: deps-testes build
	bash scripts/test-pacote.sh $(BUILD)

bench: deps-testes build
	bash scripts/bench.sh $(BUILD)

test-windows: deps-testes
	bash scripts/test-windows.sh

fuzz:
	bash scripts/fuzz.sh

clean:
	rm -rf $(BUILD) build-windows build-fuzz
