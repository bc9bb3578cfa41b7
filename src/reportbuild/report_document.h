#pragma once
// The report document model lives beside its writer.
#include "report/document.h"
