#pragma once
// One additional observation of a bundle adjustment: a typed relation between two object points with its
// observed value and accuracy (in the unit the type gives them). Its node id and name carry nothing.

#include "core/KasoExport.h"
#include "core/objects/TKaFlagListnode.h"

#include <cstdint>
#include <iosfwd>

class CZipWrapper;
class KaReaderObject;

class KASO_API KaBundleAOB : public TKaFlagListnode<KaBundleAOB> {
public:
    // Flag bit of an active observation.
    static constexpr int kFlagActive = 2;
    // Type of a new observation.
    static constexpr std::int32_t kDefaultType = 123;
    static constexpr double kDefaultAccuracy = 0.01;
    // Bytes of the binary record.
    static constexpr unsigned int kRecordSize = 38;

    // Inactive, type 123, points 0, value 0, accuracy 0.01.
    KaBundleAOB();
    // Every value; the copy has id 0 and no name.
    KaBundleAOB(const KaBundleAOB& other);
    KaBundleAOB& operator=(const KaBundleAOB& other);
    ~KaBundleAOB() override;

    // The defaults of a new observation.
    void Init();

    bool IsActive() const { return IsFlagSet(kFlagActive) != 0; }
    // Returns IsActive().
    bool SetActive(bool active);
    std::int32_t GetType() const { return m_type; }
    void SetType(std::int32_t type) { m_type = type; }
    std::uint32_t GetPointId1() const { return m_pointId1; }
    void SetPointId1(std::uint32_t id) { m_pointId1 = id; }
    std::uint32_t GetPointId2() const { return m_pointId2; }
    void SetPointId2(std::uint32_t id) { m_pointId2 = id; }
    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }
    double GetAccuracy() const { return m_accuracy; }
    void SetAccuracy(double accuracy) { m_accuracy = accuracy; }
    // Kept only in the binary record.
    double GetExtraValue() const { return m_extraValue; }
    void SetExtraValue(double value) { m_extraValue = value; }

    // Six values from the reader's current token on: active (an integer, not 0 is active), type, the two
    // point ids, value and accuracy; reads on past the last. A missing or mistyped value throws the parser
    // status, with the values before it taken.
    int Read(KaReaderObject* reader);
    // One line of the ".aob" file without its line break: active (0, 1), type, point ids, value and
    // accuracy (8 significant digits), each after a blank, right-aligned in 4, 4, 10, 10, 18 and 18
    // columns, with "." as decimal point.
    std::ostream& Write(std::ostream& os) const;
    // The same without the active column: one line of the bundle program's input.
    std::ostream& WriteGentri(std::ostream& os) const;

    // Binary record: active (2 bytes, 1 or 0; any other value reads as active), type, the point ids, value,
    // accuracy and extra value. A short record gives false and leaves the observation as it was.
    bool ReadV9(CZipWrapper* zip);
    bool WriteV9(CZipWrapper* zip) const;

private:
    std::int32_t m_type = kDefaultType;
    std::uint32_t m_pointId1 = 0;
    std::uint32_t m_pointId2 = 0;
    double m_value = 0;
    double m_accuracy = kDefaultAccuracy;
    double m_extraValue = 0;
};
