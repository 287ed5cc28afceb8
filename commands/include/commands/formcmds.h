#ifndef COMMANDS_FORMCMDS_H
#define COMMANDS_FORMCMDS_H

// The program's own framework commands, which the views (editor, list,
// controller dialog, application) send each other; the core has no use for
// them and cannot reach them.

const int cmFormEdit = 3000;
const int cmFormSave = 3001;
const int cmFormLoad = 3002;
const int cmFormCancel = 3003;
const int cmBenap = 3004;
const int cmKinap = 3005;
const int cmIsmet = 3006;
const int cmIsmetNo = 3007;
const int cmKapcs1 = 3010;
const int cmKapcs2 = 3011;
const int cmKapcs3 = 3012;
const int cmEditor = 3013;
const int cmEditCancel = 3014;
const int cmEditOk = 3015;
const int cmEditOrig = 3016;
const int cmOraallit = 3017;
const int cmOratolt = 3018;
const int cmDatatolt = 3019;
const int cmDataallit = 3020;
const int cmKonfig = 3021;
const int cmSEEPROM = 3022;
const int cmKonf = 3023;

#endif
