#pragma once
// One parsed GeoCOM reply, "%R1P,<communication code>[,<transaction>]:<RPC code>[,<values>...]", also
// behind a "%N1" notification prefix.

#include <cstdint>
#include <string>
#include <vector>

class CGeoComInterpreter {
public:
    virtual ~CGeoComInterpreter() = default;

    // True when the text is a reply; the codes and values then hold its contents. The codes and the
    // transaction identifier must be whole numbers (a code keeps its low 16 bits), else the text is none.
    bool Parse(const char* text);

    int16_t CommunicationCode() const { return m_communicationCode; }
    int16_t RpcCode() const { return m_rpcCode; }
    int32_t TransactionId() const { return m_transactionId; }
    bool IsValid() const { return m_valid; }
    // The values after the RPC return code, in order, as they stand in the reply.
    const std::vector<std::string>& Values() const { return m_values; }

private:
    int16_t m_communicationCode = 1;
    int16_t m_rpcCode = 1;
    int32_t m_transactionId = 0;
    bool m_valid = false;
    std::vector<std::string> m_values;
};
