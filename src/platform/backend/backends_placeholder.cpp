#include "platform/backend/backends.h"
