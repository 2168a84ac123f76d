/*
 * Rethrows the exception being handled so that its type selects the wording.
 */
#include "show/StartupError.h"

#include "gl/ShaderError.h"

#include <exception>

std::string describeCurrentException()
{
    try {
        // With no exception being handled, this would call std::terminate.
        throw;
    } catch (const char* thrown) {
        return describeShaderError(thrown);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown error";
    }
}
