import { markRaw } from 'vue'
import { defineStore } from 'pinia'
import type { ListAnswer, ListQuery, Pagination } from '@/core/api/client'
import { productsApi } from '@/core/api/products'
import { everyPage } from '@/core/api/everyPage'
import { prependRecord, removeRecord, replaceRecord } from '@/core/stores/recordLists'
import { storeAction } from '@/core/stores/storeAction'
import { listOf, recordOf } from '@/core/records/answers'
import { markAfterCreate, markAfterList, markAfterRecord, type ReadMark } from '@/core/records/readMark'
import type { Product, ProductBody, ProductToggleBody } from '@/core/types/catalogue'

// What the sale grids offer, a thousand to a page: a restaurant's catalogue may be larger.
const SALE_CATALOGUE: ListQuery = { per_page: 1000, 'filter[is_sale]': 1, 'filter[is_active]': 1 }

type SaleCatalogueAnswer = ListAnswer<'products', Product>

// The sale catalogue asked for as the counter is entered, while its page module still loads: the
// page takes that answer instead of asking a second time.
const askedEarly = new WeakMap<object, Promise<SaleCatalogueAnswer>>()

// The sale grids read hundreds of records at every opening and never change one in place (an
// answer replaces it whole): they stay plain objects, so reading them wraps none in a proxy.
const saleRecords = (list: Product[]) => list.map((record) => markRaw(record))

type ListState = { products: Product[]; pagination: Pagination | null; readMark: ReadMark | null }

function keepList(state: ListState, body: ListAnswer<'products', Product>, query?: ListQuery, records = (list: Product[]) => list) {
  state.products = records(listOf(body.products) ?? [])
  state.pagination = body.meta?.pagination ?? null
  state.readMark = markAfterList(state.readMark, state.products, state.pagination, query)
}

export const useProductsStore = defineStore('products', {
  state: () => ({
    products: [] as Product[],
    currentProduct: null as Product | null,
    pagination: null as Pagination | null,
    /** The newest product read so far: a create whose answer is lost is looked for above it. */
    readMark: null as ReadMark | null,
    loading: false,
    error: null as string | null,
  }),
  actions: {
    fetchProducts(query?: ListQuery) {
      return storeAction(this, () => productsApi.getAll(query), (body) => keepList(this, body, query), { newestOf: 'list' })
    },
    /** Every product on sale and active, over as many pages as the service has. */
    fetchSaleCatalogue() {
      const page = (n: number) => productsApi.getAll(n === 1 ? SALE_CATALOGUE : { ...SALE_CATALOGUE, page: n })
      return storeAction(this, () => everyPage('products', page), (body) => keepList(this, body, SALE_CATALOGUE, saleRecords), { newestOf: 'list' })
    },
    /** Asks for the sale catalogue for a page about to open; the page takes it with `takeSaleCatalogue`. */
    askSaleCatalogueEarly() {
      const asked = this.fetchSaleCatalogue()
      // The page that takes it reports a failure; one never taken (the navigation given up) says nothing.
      asked.catch(() => undefined)
      askedEarly.set(this, asked)
    },
    /** The sale catalogue asked for early, once; asked for now when it was not. */
    takeSaleCatalogue(): Promise<SaleCatalogueAnswer> {
      const asked = askedEarly.get(this)
      askedEarly.delete(this)
      return asked ?? this.fetchSaleCatalogue()
    },
    fetchProduct(id: number) {
      return storeAction(this, () => productsApi.getById(id), ({ product }) => {
        this.currentProduct = recordOf(product)
        this.readMark = markAfterRecord(this.readMark, product)
      })
    },
    createProduct(body: ProductBody) {
      return storeAction(this, () => productsApi.create(body), ({ product }) => {
        prependRecord(this.products, product)
        this.readMark = markAfterCreate(this.readMark, product)
      })
    },
    updateProduct(id: number, body: ProductBody | ProductToggleBody) {
      return storeAction(this, () => productsApi.update(id, body), ({ product }) => {
        this.currentProduct = replaceRecord(this.products, product, this.currentProduct)
      })
    },
    /** `pagination` stays as it was. */
    deleteProduct(id: number) {
      return storeAction(this, () => productsApi.delete(id), () => {
        this.currentProduct = removeRecord(this.products, id, this.currentProduct)
      })
    },
    clearCurrentProduct() {
      this.currentProduct = null
    },
  },
})
