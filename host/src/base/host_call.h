/* The calls that a test can make fail: the layer checks for a forced
 * failure at the start of each (base.h), tests force one through
 * HostFailCall (layer_control.h). */
#ifndef TOVRIK_HOST_SRC_BASE_HOST_CALL_H
#define TOVRIK_HOST_SRC_BASE_HOST_CALL_H

enum HostCall {
    HOST_CALL_REGISTER_CLASS,
    HOST_CALL_CREATE_WINDOW,
    HOST_CALL_GET_MODULE_FILE_NAME,
    HOST_CALL_WIN_EXEC,
    HOST_CALL_REG_OPEN_KEY,
    HOST_CALL_REG_CREATE_KEY,
    HOST_CALL_REG_QUERY_VALUE,
    HOST_CALL_REG_SET_VALUE,
    HOST_CALL_GET_USER_NAME,
    HOST_CALL_FIND_FIRST_FILE,
    HOST_CALL_FIND_NEXT_FILE,
    HOST_CALL_PROPERTY_SHEET,
    HOST_CALL_COUNT
};

#endif /* TOVRIK_HOST_SRC_BASE_HOST_CALL_H */
