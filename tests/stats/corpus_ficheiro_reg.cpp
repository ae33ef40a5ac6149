// Passa o alvo de fuzzing por cada ficheiro de um corpus, sem libFuzzer: as entradas que
// já o fizeram rebentar voltam a correr em cada `make test`. Uma falha aborta (e o CTest
// assinala-a); o nome do ficheiro fica escrito antes.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t n);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 2 || !fs::is_directory(argv[1])) {
        std::fprintf(stderr, "uso: %s PASTA_DO_CORPUS\n", argv[0]);
        return 2;
    }
    int lidos = 0;
    for (const fs::directory_entry& f : fs::directory_iterator(argv[1])) {
        std::ifstream entrada(f.path(), std::ios::binary);
        const std::vector<char> dados{std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "%s\n", f.path().filename().c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(dados.data()), dados.size());
        ++lidos;
    }
    std::printf("%d entradas do corpus sem falhas\n", lidos);
    return lidos > 0 ? 0 : 1; // um corpus vazio é uma pasta errada, não um sucesso
}
