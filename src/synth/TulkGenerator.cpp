/*
 * Defines the generator base's virtual destructor out of line, with default behaviour.
 */
#include "synth/TulkGenerator.h"

TulkGenerator::~TulkGenerator() = default;
