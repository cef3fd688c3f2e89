#include "cubes.h"
