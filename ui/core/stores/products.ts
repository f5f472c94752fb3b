import { defineStore } from 'pinia'
import type { ListQuery, Pagination } from '@/core/api/client'
import { productsApi } from '@/core/api/products'
import { prependRecord, removeRecord, replaceRecord, storeAction } from '@/core/stores/storeAction'
import { listOf, recordOf } from '@/core/records/answers'
import type { Product, ProductBody, ProductToggleBody } from '@/core/types/catalogue'

export const useProductsStore = defineStore('products', {
  state: () => ({
    products: [] as Product[],
    currentProduct: null as Product | null,
    pagination: null as Pagination | null,
    loading: false,
    error: null as string | null,
  }),
  actions: {
    fetchProducts(query?: ListQuery) {
      return storeAction(this, () => productsApi.getAll(query), (body) => {
        this.products = listOf(body.products) ?? []
        this.pagination = body.meta?.pagination ?? null
      }, { newestOf: 'list' })
    },
    fetchProduct(id: number) {
      return storeAction(this, () => productsApi.getById(id), ({ product }) => {
        this.currentProduct = recordOf(product)
      })
    },
    createProduct(body: ProductBody) {
      return storeAction(this, () => productsApi.create(body), ({ product }) => prependRecord(this.products, product))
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
