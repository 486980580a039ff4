#pragma once
// The member declarations of a field table (see FieldTable.h): a record's header declares its
// fields inside the record's block with
//     VEL_UNIT_DATA_FIELDS(VEL_FIELD_MEMBER)
// which gives each row the member m<Member> of its type, initialised to its default. The rows'
// other columns are read by the record's source, not here, so a record's header needs no more
// than this.

#define VEL_FIELD_MEMBER(member, key, type, defaultValue, reader, reflection, reference) \
    type m##member = defaultValue;
