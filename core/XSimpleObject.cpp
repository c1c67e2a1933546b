#include "core/XSimpleObject.h"
