// i18ngen: checks that every language translates every term, then writes the translations and
// the list of enabled languages into the data folder.
//
// usage: i18ngen SOURCE_DIR OUT_DIR
#include "translations.h"

int main(int argc, char** argv) {
    return vtools::RunTool("i18ngen", [&] {
        if (argc != 3) {
            throw vtools::ToolError("usage: i18ngen SOURCE_DIR OUT_DIR");
        }
        const i18n::Catalogue catalogue = i18n::ReadCatalogue(argv[1]);
        i18n::Check(catalogue);
        i18n::WriteCatalogue(catalogue, argv[2]);
    });
}
