// outbreak_sfx RECIPE.sfx OUT.wav   renders one recipe
// outbreak_sfx --check RECIPE.sfx   parses only (exit 1 with the fault)
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "Synth.h"

int main(int argc, char** argv) {
  // Both forms take exactly two arguments, so the count alone cannot tell them apart: the first
  // word decides, and argv[2] is then the recipe instead of the file to write.
  bool checkOnly = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 3) {
    std::fprintf(stderr, "usage: outbreak_sfx RECIPE.sfx OUT.wav | --check RECIPE.sfx\n");
    return 2;
  }
  std::string in = checkOnly ? argv[2] : argv[1];
  std::ifstream file(in, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "outbreak_sfx: cannot open %s\n", in.c_str());
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  try {
    sfx::Recipe recipe = sfx::ParseRecipe(text, in);
    if (checkOnly) return 0;
    sfx::Rendered audio = sfx::Render(recipe);
    std::vector<uint8_t> wav = sfx::EncodeWav(audio);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    // Closing before the test flushes what is still buffered, so the one check below covers a file
    // that could not be opened, a failed write and a disk that filled up at the end.
    out.close();
    if (!out) {
      std::fprintf(stderr, "outbreak_sfx: cannot write %s\n", argv[2]);
      return 1;
    }
  } catch (const sfx::RecipeError& e) {
    std::fprintf(stderr, "outbreak_sfx: %s\n", e.what());
    return 1;
  }
  return 0;
}
