#include "tests/support/FakeKaVemoProcess.h"

namespace testsupport {

FakeKaVemoProcess::FakeKaVemoProcess(const std::vector<std::string>& arguments) : m_process(Program(), arguments)
{
}

std::string FakeKaVemoProcess::Program() { return KAVEMO_FAKE_MAIN; }

} // namespace testsupport
