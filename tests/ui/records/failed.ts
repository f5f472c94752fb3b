/** A failed call as the HTTP client rejects it: an answer with a status, or none. */
export const failed = (status?: number, data: unknown = {}) =>
  Object.assign(new Error(status === undefined ? 'Network Error' : `Request failed with status code ${status}`), {
    isAxiosError: true,
    ...(status === undefined ? {} : { response: { status, data } }),
  })
