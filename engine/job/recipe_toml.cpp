// toml++'s parser and tables, compiled here once for the whole engine.
#define TOML_IMPLEMENTATION
#include "job/recipe_toml.h"
