/*
 * Builds a clsPerson from the arguments and adds it to the list's collection under the optional
 * key.
 */
#include "host/cls_list_of_people.h"

namespace osp {

std::shared_ptr<clsPerson> clsListOfPeople::Add(qint32 Master_Id, const QString& Surname, const QString& Forenames,
                                                const QString& FullName, const QString& LocationName,
                                                qint32 LocationID, OADate StartDate, OADate EndDate,
                                                const QString& sKey)
{
    auto person = std::make_shared<clsPerson>();
    person->setMaster_Id(Master_Id);
    person->setSurname(Surname);
    person->setForename(Forenames);
    person->setFull_Name(FullName);
    person->setLocationName(LocationName);
    person->setLocationID(LocationID);
    person->setStartDate(StartDate);
    person->setEndDate(EndDate);
    // The person is filled in completely before the add. When the key is taken, the caller gets
    // null and that person is dropped.
    if (!people_.add(person, sKey))
        return nullptr;
    return person;
}

} // namespace osp
