// makemodels OUTDIR      writes every model as OUTDIR/<Name>.bin (OBJ text)
// makemodels --list      prints the model names, one a line
// makemodels --info      prints each model's bounds and face count
#include "ModelCatalog.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    static const char* const USAGE = "usage: makemodels OUTDIR | --list | --info\n";
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) return std::fputs(USAGE, stdout), 0;
    if (argc != 2) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    std::string arg = argv[1];
    for (const auto& def : ModelCatalog::all()) {
        if (arg == "--list") {
            std::printf("%s\n", def.name.c_str());
            continue;
        }
        ModelMesh mesh = def.build();
        if (arg == "--info") {
            ModelBounds b = mesh.bounds();
            std::printf("%-30s x %8.2f..%-8.2f y %8.2f..%-8.2f z %8.2f..%-8.2f faces %zu\n", def.name.c_str(), b.lo.x,
                        b.hi.x, b.lo.y, b.hi.y, b.lo.z, b.hi.z, mesh.triangles().size());
            continue;
        }
        std::string path = arg + "/" + def.name + ".bin";
        std::string tmp = path + ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary);
            out << mesh.toObj(def.name);
            if (!out) {
                std::fprintf(stderr, "makemodels: cannot write %s\n", tmp.c_str());
                return 1;
            }
        }
        // Readers never see a half-written model.
        if (std::rename(tmp.c_str(), path.c_str()) != 0) {
            std::fprintf(stderr, "makemodels: cannot rename %s\n", tmp.c_str());
            return 1;
        }
    }
    return 0;
}
